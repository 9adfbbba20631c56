// A phone's expectations: the install offer, the screen kept awake in play, vibration, the service worker.
(function (W) {
  'use strict';
  // ------------------------------------------------------------ a phone's expectations
  function whenParsed(f) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', f);
    else f();
  }
  // The screen stays awake while a stage is played, and is let sleep again on pause or when the stage ends. The
  // browser drops the lock itself when the page is hidden; the game pauses then, and the next play asks again.
  W.playing = false;
  W.onMenu = false;
  var wakeLock = null;
  var wakeLockWarned = false;
  W.wakeLockAsked = 0;
  function holdWake() {
    if (!W.playing || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    W.wakeLockAsked++;
    var asking = navigator.wakeLock.request('screen');
    wakeLock = asking;
    asking.then(function (lock) {
      if (wakeLock !== asking || !W.playing) {
        lock.release().catch(function () {});
        if (wakeLock === asking) wakeLock = null;
        return;
      }
      wakeLock = lock;
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
      });
    }, function (e) {
      if (wakeLock === asking) wakeLock = null;
      if (!wakeLockWarned) W.log(1, 'The screen may dim during play: the browser refused to keep it awake (' + e + ')');
      wakeLockWarned = true;
    });
  }
  function releaseWake() {
    var l = wakeLock;
    wakeLock = null;
    if (l && l.release) l.release().catch(function () {});
  }
  W.wakeLockState = function () {
    return wakeLock ? (wakeLock.release ? 'held' : 'asked') : 'none';
  };

  // Installation: the browser's offer (beforeinstallprompt) is kept and shown as a button on the main menu.
  var installOffer = null;
  function showInstall() {
    var b = document.getElementById('install');
    if (b) b.hidden = !(installOffer && W.onMenu);
  }
  window.addEventListener('beforeinstallprompt', function (e) {
    e.preventDefault();
    installOffer = e;
    showInstall();
  });
  window.addEventListener('appinstalled', function () {
    installOffer = null;
    showInstall();
  });
  // The script loads async: the page may be parsed already.
  whenParsed(function () {
    var b = document.getElementById('install');
    if (!b) return;
    b.addEventListener('click', function () {
      var offer = installOffer;
      if (!offer) return;
      installOffer = null;
      showInstall();
      Promise.resolve(offer.prompt()).then(function () { return offer.userChoice; }).then(function (choice) {
        W.log(0, 'Installation: ' + (choice && choice.outcome ? choice.outcome : 'answered'));
      }, function (e) {
        W.log(1, 'The browser did not show its install offer (' + e + ')');
      });
    });
  });

  // A short buzz (a wrong digit), where the browser can.
  W.vibrations = 0;
  W.canVibrate = function () {
    return typeof navigator.vibrate === 'function';
  };
  W.vibrate = function (ms) {
    if (!W.canVibrate()) return;
    W.vibrations++;
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // Refused (no gesture yet, or a frame that may not): a buzz is not worth a message.
    }
  };

  W.setPlayState = function (playing, onMenu, installText) {
    W.playing = playing;
    W.onMenu = onMenu;
    var b = document.getElementById('install');
    if (b && installText) b.textContent = installText;
    if (playing) holdWake();
    else releaseWake();
    showInstall();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') holdWake();
  });

  // The service worker keeps the page and its files for offline play; start-up registers it after the first frame.
  W.registerServiceWorker = function () {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        W.log(1, 'Offline play is not available: ' + e);
      });
    }
  };
})(SumfallWeb);
