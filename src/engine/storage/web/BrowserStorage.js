// Saves the profile's files to IndexedDB, in the records the file system's own loader reads back at start.
// A save copies every file at one moment, once the commit that asked for it (and the checkpoint that may
// follow it) is over, and writes the copies in one transaction: what the browser keeps is always the whole
// folder as it was at that moment. The file system's own save reads a file's contents later than its times,
// so a checkpoint in between left the log emptied beside the database of before. The frames go on meanwhile;
// the browser runs the transactions in the order they were made.
mergeInto(LibraryManager.library, {
  $grumboStorage: {
    due: false,
    saved: 0,
    // The folder's files and folders below it, copied now.
    snapshot: function (folder) {
      var records = [];
      var walk = function (path) {
        FS.readdir(path).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var child = PATH.join2(path, name), stat = FS.stat(child);
          if (FS.isDir(stat.mode)) {
            records.push({ path: child, value: { timestamp: stat.mtime, mode: stat.mode } });
            walk(child);
          } else if (FS.isFile(stat.mode)) {
            records.push({ path: child, value: { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(child) } });
          }
        });
      };
      walk(folder);
      return records;
    },
    write: function () {
      var folder = Module['profileFolder'];
      if (!folder) return;
      var records;
      try {
        records = grumboStorage.snapshot(folder);
      } catch (e) {
        console.error('grumbo: cannot read the profile to save it: ' + e);
        return;
      }
      var fail = function (why) { console.error('grumbo: cannot save the profile in the browser: ' + why); };
      IDBFS.getDB(folder, function (err, db) {
        if (err) { fail(err); return; }
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          fail(e);
          return;
        }
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME), kept = {};
        records.forEach(function (record) { kept[record.path] = true; store.put(record.value, record.path); });
        store.getAllKeys().onsuccess = function (e) {
          e.target.result.forEach(function (key) { if (!kept[key]) store.delete(key); });
        };
        transaction.oncomplete = function () { grumboStorage.saved++; Module['browserStorage'].saved = grumboStorage.saved; };
        transaction.onabort = function () { fail(transaction.error || 'the transaction was given up'); };
      });
    },
  },
  browser_storage_save__deps: ['$FS', '$IDBFS', '$PATH', '$grumboStorage'],
  // now: save at once (the page is being left); otherwise once the running code is over, so that the
  // commits and checkpoints of one frame make one save.
  browser_storage_save: function (now) {
    if (typeof window === 'undefined') return;
    Module['browserStorage'] = Module['browserStorage'] || { saved: 0 };
    if (now) {
      grumboStorage.write();
      return;
    }
    if (grumboStorage.due) return;
    grumboStorage.due = true;
    setTimeout(function () {
      grumboStorage.due = false;
      grumboStorage.write();
    }, 0);
  },
});
