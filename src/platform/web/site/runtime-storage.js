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
  // Every copy carries a save counter (gen); of two copies of a file the higher gen is the newer.
  //
  // Other tabs of the game save the same files. The game merges what a file holds into its own at every save,
  // so a read must give the newest copy of any tab: localStorage is shared by all the tabs of the page, so a read
  // takes its copy when that is newer than the one in memory, and a save's gen is above any this tab has seen.
  // Each save is also told to the other tabs (BroadcastChannel), with its text, so their memory follows it where
  // they cannot read localStorage. What remains possible: two tabs saving the same file within the moment
  // localStorage (or, without it, the message) takes to reach the other keep only the later save; without
  // localStorage, a tab closed before IndexedDB finished its save, with no other tab open to take the message,
  // loses that save.
  var files = new Map();      // path -> {gen, text}, the newest copy this tab knows
  var highest = new Map();    // path -> the highest gen seen of it anywhere
  var confirmed = new Map();  // path -> text read back from IndexedDB after its transaction completed
  var unreadable = new Set();  // localStorage copies already reported as unreadable
  var db = null;
  var channel = null;
  var unkeptWarned = false;
  W.storageMode = 'memory';

  function localStore() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;  // turned off by the player or the browser
    }
  }
  function isRecord(v) {
    return !!v && typeof v.text === 'string' && typeof v.gen === 'number';
  }
  function readLocal(path) {
    var ls = localStore();
    if (!ls) return null;
    var v;
    try {
      v = ls.getItem(LOCAL_PREFIX + path);
      if (v === null) return null;
      var rec = JSON.parse(v);
      return isRecord(rec) ? rec : null;
    } catch (e) {
      // Once for each copy: a read comes at every save.
      if (!unreadable.has(v))
        W.log(1, 'storage: the browser copy of ' + path + ' is unreadable and is ignored (' + e + ')');
      unreadable.add(v);
      return null;
    }
  }
  function see(path, gen) {
    if (!(highest.get(path) >= gen)) highest.set(path, gen);
  }
  // Takes a copy of a file when it is newer than the one in memory.
  function adopt(path, rec) {
    see(path, rec.gen);
    var have = files.get(path);
    if (have && have.gen >= rec.gen) return false;
    files.set(path, rec);
    confirmed.delete(path);  // until IndexedDB is known to hold this copy
    return true;
  }

  function tell(message) {
    if (!channel) return;
    try {
      channel.postMessage(message);
    } catch (e) {
      W.log(1, 'storage: the other tabs were not told of a save (' + e + ')');
    }
  }
  // Opened before the files are read, so a save made by another tab meanwhile is not missed.
  function listen() {
    if (typeof BroadcastChannel !== 'function') return;
    try {
      channel = new BroadcastChannel('sumfall');
    } catch (e) {
      return;
    }
    channel.onmessage = function (e) {
      var m = e.data;
      if (!m || m.kind !== 'file' || typeof m.path !== 'string' || typeof m.gen !== 'number') return;
      if (m.gone) {
        see(m.path, m.gen);
        var had = files.get(m.path);
        if (had && had.gen < m.gen) {
          files.delete(m.path);
          confirmed.delete(m.path);
        }
      } else if (m.stored) {
        var f = files.get(m.path);
        if (f && f.gen === m.gen) confirmed.set(m.path, f.text);
      } else if (typeof m.text === 'string') {
        adopt(m.path, {gen: m.gen, text: m.text});
      }
    };
  }
  listen();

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
        if (isRecord(cur.value)) out.set(String(cur.key), cur.value);
        cur.continue();
      };
      tx.oncomplete = function () { resolve(out); };
      tx.onerror = tx.onabort = function () {
        W.log(1, 'storage: the saved files could not be read from IndexedDB (' + (tx.error && tx.error.message) + ')');
        resolve(out);
      };
    });
  }

  // Never puts a copy over a newer one: another tab's later save may have reached IndexedDB first.
  function putDb(path, rec) {
    if (!db) return;
    var tx, newer = null;
    try {
      tx = db.transaction(FILES, 'readwrite');
      var store = tx.objectStore(FILES);
      var there = store.get(path);
      there.onsuccess = function () {
        if (isRecord(there.result) && there.result.gen >= rec.gen) newer = there.result;
        else store.put(rec, path);
      };
    } catch (e) {
      W.log(1, 'storage: ' + path + ' was not written to IndexedDB (' + e + ')');
      return;
    }
    tx.oncomplete = function () {
      if (newer) {
        adopt(path, newer);
        return;
      }
      // Read back in a transaction of its own: what a reload will find.
      var check = db.transaction(FILES, 'readonly').objectStore(FILES).get(path);
      check.onsuccess = function () {
        var v = check.result;
        if (!v || v.gen !== rec.gen) return;
        var f = files.get(path);
        if (f && f.gen === rec.gen) confirmed.set(path, v.text);
        tell({kind: 'file', path: path, gen: rec.gen, stored: true});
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
      // A copy another tab told of while these were read may be newer.
      fromDb.forEach(function (rec, path) { adopt(path, rec); });
      // A save whose IndexedDB transaction never finished (the tab closed) is still in localStorage: newer wins.
      if (ls) {
        for (var i = 0; i < ls.length; i++) {
          var k = ls.key(i);
          if (!k || k.indexOf(LOCAL_PREFIX) !== 0) continue;
          var path = k.substring(LOCAL_PREFIX.length);
          var rec = readLocal(path);
          if (rec && adopt(path, rec)) putDb(path, rec);
        }
      }
      files.forEach(function (rec, path) {
        if (fromDb.has(path) && fromDb.get(path).gen === rec.gen) confirmed.set(path, rec.text);
      });
      askToKeep();
    });
  };

  // The newest copy of the file among this tab's and what localStorage holds from every tab.
  W.read = function (path) {
    var local = readLocal(path);
    if (local) adopt(path, local);
    var f = files.get(path);
    return f ? f.text : null;
  };
  // Returns '' when the save is kept, else why not. A refused save changes nothing, so the game's copy stays the
  // newer one and its next save tries again; a kept one is what every later read returns (the game merges on
  // that), even where it lasts only for this visit.
  W.write = function (path, text) {
    var have = files.get(path);
    var local = readLocal(path);
    if (have) see(path, have.gen);
    if (local) see(path, local.gen);
    var rec = {gen: (highest.get(path) || 0) + 1, text: text};
    var ls = localStore();
    if (ls) {
      try {
        ls.setItem(LOCAL_PREFIX + path, JSON.stringify(rec));
      } catch (e) {
        return 'the browser refused to store it (' + (e && e.name ? e.name : e) + ')';
      }
    }
    adopt(path, rec);
    if (db) putDb(path, rec);
    tell({kind: 'file', path: path, gen: rec.gen, text: text});
    if (!ls && !unkeptWarned) {
      W.log(1, db ? 'storage: localStorage is off, so a save is kept only once IndexedDB has stored it, a moment ' +
                    'after it is made (a tab closed at once may lose it)'
                  : 'storage: this browser keeps no data for this page; the saves last only while it is open');
      unkeptWarned = true;
    }
    return '';
  };
  // Returns '' when the file is gone from every copy, else why not.
  W.remove = function (path) {
    var have = files.get(path);
    if (have) see(path, have.gen);
    var local = readLocal(path);
    if (local) see(path, local.gen);
    var gen = (highest.get(path) || 0) + 1;
    see(path, gen);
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
    tell({kind: 'file', path: path, gen: gen, gone: true});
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
