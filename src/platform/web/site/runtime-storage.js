// Storage: the saved files in memory, localStorage and IndexedDB, and the analytics lines in IndexedDB.
(function (W) {
  'use strict';
  var DB_NAME = 'sumfall';
  var FILES = 'files';
  var ANALYTICS = 'analytics';
  var LOCAL_PREFIX = 'sumfall:file:';

  // ------------------------------------------------------------ storage
  // Files live in memory; every save goes synchronously to localStorage (so it is kept the moment it returns,
  // even if the tab closes next) and to IndexedDB (the data directory proper, which also holds the analytics).
  var files = new Map();      // path -> {gen, text}
  var confirmed = new Map();  // path -> text read back from IndexedDB after its transaction completed
  var db = null;
  W.storageMode = 'memory';

  function localStore() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;  // turned off by the player or the browser
    }
  }
  function readLocal(path) {
    var ls = localStore();
    if (!ls) return null;
    try {
      var v = ls.getItem(LOCAL_PREFIX + path);
      if (v === null) return null;
      var rec = JSON.parse(v);
      return typeof rec.text === 'string' && typeof rec.gen === 'number' ? rec : null;
    } catch (e) {
      W.log(1, 'storage: the browser copy of ' + path + ' is unreadable and is ignored (' + e + ')');
      return null;
    }
  }

  function openDb() {
    return new Promise(function (resolve) {
      if (!window.indexedDB) return resolve(null);
      var req;
      try {
        req = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        W.log(1, 'storage: IndexedDB cannot be opened (' + e + ')');
        return resolve(null);
      }
      req.onupgradeneeded = function () {
        var d = req.result;
        if (!d.objectStoreNames.contains(FILES)) d.createObjectStore(FILES);
        if (!d.objectStoreNames.contains(ANALYTICS)) d.createObjectStore(ANALYTICS, {autoIncrement: true});
      };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () {
        W.log(1, 'storage: IndexedDB did not open (' + (req.error && req.error.message) + ')');
        resolve(null);
      };
      req.onblocked = function () {
        W.log(1, 'storage: IndexedDB is held by an older tab of the game; close it to keep progress there');
      };
    });
  }

  function readAllFiles(d) {
    return new Promise(function (resolve) {
      var out = new Map();
      var tx = d.transaction(FILES, 'readonly');
      var req = tx.objectStore(FILES).openCursor();
      req.onsuccess = function () {
        var cur = req.result;
        if (!cur) return;
        var v = cur.value;
        if (v && typeof v.text === 'string' && typeof v.gen === 'number') out.set(String(cur.key), v);
        cur.continue();
      };
      tx.oncomplete = function () { resolve(out); };
      tx.onerror = tx.onabort = function () {
        W.log(1, 'storage: the saved files could not be read from IndexedDB (' + (tx.error && tx.error.message) + ')');
        resolve(out);
      };
    });
  }

  function putDb(path, rec) {
    if (!db) return;
    var tx;
    try {
      tx = db.transaction(FILES, 'readwrite');
      tx.objectStore(FILES).put(rec, path);
    } catch (e) {
      W.log(1, 'storage: ' + path + ' was not written to IndexedDB (' + e + ')');
      return;
    }
    tx.oncomplete = function () {
      // Read back in a transaction of its own: what a reload will find.
      var check = db.transaction(FILES, 'readonly').objectStore(FILES).get(path);
      check.onsuccess = function () {
        var v = check.result;
        if (v && v.gen === rec.gen) confirmed.set(path, v.text);
      };
    };
    tx.onerror = tx.onabort = function () {
      W.log(1, 'storage: ' + path + ' was not written to IndexedDB (' + (tx.error && tx.error.message) + ')');
    };
  }

  // Asks the browser not to clear the saves when space runs short, only where that brings up no question: as an
  // installed app (Chromium grants it without a word there, and a player who installed the game has chosen to
  // keep it). In a tab Firefox answers with a permission prompt over the game at its first start, which a child
  // cannot answer; Chromium refuses a tab silently anyway.
  W.installed = function () {
    if (navigator.standalone === true) return true;  // iOS, from the home screen
    if (!window.matchMedia) return false;
    return ['standalone', 'fullscreen', 'minimal-ui'].some(function (m) {
      return window.matchMedia('(display-mode: ' + m + ')').matches;
    });
  };
  function askToKeep() {
    if (!navigator.storage || !navigator.storage.persist || !W.installed()) return;
    navigator.storage.persist().catch(function () {});
  }

  W.bootStorage = function () {
    var ls = localStore();
    return openDb().then(function (d) {
      db = d;
      W.storageMode = d ? (ls ? 'IndexedDB + localStorage' : 'IndexedDB') : (ls ? 'localStorage' : 'memory');
      return d ? countAnalytics(d).then(function () { return readAllFiles(d); }) : new Map();
    }).then(function (fromDb) {
      fromDb.forEach(function (rec, path) { files.set(path, rec); });
      // A save whose IndexedDB transaction never finished (the tab closed) is still in localStorage: newer wins.
      if (ls) {
        for (var i = 0; i < ls.length; i++) {
          var k = ls.key(i);
          if (!k || k.indexOf(LOCAL_PREFIX) !== 0) continue;
          var path = k.substring(LOCAL_PREFIX.length);
          var rec = readLocal(path);
          var have = files.get(path);
          if (rec && (!have || rec.gen > have.gen)) {
            files.set(path, rec);
            putDb(path, rec);
          }
        }
      }
      files.forEach(function (rec, path) {
        if (fromDb.has(path) && fromDb.get(path).gen === rec.gen) confirmed.set(path, rec.text);
      });
      askToKeep();
    });
  };

  W.read = function (path) {
    var f = files.get(path);
    return f ? f.text : null;
  };
  // Returns '' when the save is kept, else why not. A refused save changes nothing, so the game's copy of the
  // progress stays the newer one and its next save tries again.
  W.write = function (path, text) {
    var have = files.get(path);
    var local = readLocal(path);
    var gen = Math.max(have ? have.gen : 0, local ? local.gen : 0) + 1;
    var rec = {gen: gen, text: text};
    var ls = localStore();
    if (ls) {
      try {
        ls.setItem(LOCAL_PREFIX + path, JSON.stringify(rec));
      } catch (e) {
        return 'the browser refused to store it (' + (e && e.name ? e.name : e) + ')';
      }
    }
    files.set(path, rec);
    confirmed.delete(path);
    if (db) putDb(path, rec);
    if (ls) return '';
    return db ? 'kept for this visit; the browser has not confirmed it is stored yet (localStorage is off)'
              : 'kept for this visit only: this browser keeps no data for this page';
  };
  // Returns '' when the file is gone from every copy, else why not.
  W.remove = function (path) {
    files.delete(path);
    confirmed.delete(path);
    var ls = localStore();
    if (ls) {
      try {
        ls.removeItem(LOCAL_PREFIX + path);
      } catch (e) {
        return 'the browser refused to remove it (' + (e && e.name ? e.name : e) + ')';
      }
    }
    if (db) {
      try {
        db.transaction(FILES, 'readwrite').objectStore(FILES).delete(path);
      } catch (e) {
        return 'IndexedDB refused to remove it (' + e + ')';
      }
    }
    return '';
  };
  W.confirmed = function (path) {
    var t = confirmed.get(path);
    return t === undefined ? null : t;
  };

  var analyticsWarned = false;
  // Event lines kept in IndexedDB, counted at start and on every completed add.
  W.analyticsKept = 0;
  function countAnalytics(d) {
    return new Promise(function (resolve) {
      var req = d.transaction(ANALYTICS, 'readonly').objectStore(ANALYTICS).count();
      req.onsuccess = function () {
        W.analyticsKept = req.result;
        resolve();
      };
      req.onerror = function () { resolve(); };
    });
  }
  W.appendAnalytics = function (line) {
    if (!db) {
      if (!analyticsWarned) W.log(1, 'analytics: not kept, this browser gives the page no IndexedDB');
      analyticsWarned = true;
      return;
    }
    try {
      var tx = db.transaction(ANALYTICS, 'readwrite');
      tx.objectStore(ANALYTICS).add(line);
      tx.oncomplete = function () { W.analyticsKept++; };
      tx.onerror = function () {
        W.log(1, 'analytics: an event was dropped (' + (tx.error && tx.error.message) + ')');
      };
    } catch (e) {
      W.log(1, 'analytics: an event was dropped (' + e + ')');
    }
  };
  // Every kept event line, oldest first (for the player, or a console: SumfallWeb.analytics().then(...)).
  W.analytics = function () {
    return new Promise(function (resolve) {
      if (!db) return resolve([]);
      var req = db.transaction(ANALYTICS, 'readonly').objectStore(ANALYTICS).getAll();
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { resolve([]); };
    });
  };
})(SumfallWeb);
