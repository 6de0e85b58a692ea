// Runs inside the game's module, before main: the page's address becomes the game's command
// line, and the data folder is read back from IndexedDB, where this tab keeps it only when
// no other tab of the game does.
(function () {
  'use strict';
  const DATA_HOME = '/data';
  const DATA_DIR = DATA_HOME + '/kagura';
  const LOCK = 'kagura-savedata';

  // --- the command line: ?autoplay=1&frames=N&seed=S, and the few other options a page can use.
  const query = new URLSearchParams(location.search);
  const args = [];
  const asked = (name, pattern) => {
    const v = query.get(name);
    return v !== null && pattern.test(v) ? v : null;
  };
  if (asked('autoplay', /^(1|true|yes)$/)) args.push('--autoplay');
  for (const [name, pattern] of [['frames', /^[1-9][0-9]{0,9}$/], ['seed', /^[0-9]{1,19}$/],
                                 ['seconds', /^[0-9]{1,6}(\.[0-9]+)?$/], ['scene', /^(Map|Battle)$/],
                                 ['until', /^(ending|day:[0-9]{1,4})$/]]) {
    const v = asked(name, pattern);
    if (v !== null) args.push('--' + name, v);
  }
  const renderer = asked('renderer', /^(software|opengles2)$/);

  // The notch's insets where they cover the canvas, in the canvas's pixels: left, bottom, right, top.
  function safeAreaInsets() {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
        'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    const s = getComputedStyle(probe);
    const inset = {top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
                   bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0};
    probe.remove();
    const canvas = document.getElementById('canvas');
    const r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
    const ratio = window.devicePixelRatio || 1;
    const px = v => Math.max(0, Math.round(v * ratio));
    const left = px(inset.left - r.left), right = px(r.right - (innerWidth - inset.right));
    const top = px(inset.top - r.top), bottom = px(r.bottom - (innerHeight - inset.bottom));
    return [left, bottom, right, top];
  }
  function safeAreaArgument() {
    const inset = safeAreaInsets();
    return inset.some(v => v > 0) ? ['--safe-area', inset.join(',')] : [];
  }
  // A turned phone, a resized window: the game hears of the insets again.
  function safeAreaChanged() {
    const f = Module['_kagura_web_safe_area'];
    if (f) f(...safeAreaInsets());
  }
  addEventListener('resize', () => requestAnimationFrame(safeAreaChanged));
  addEventListener('orientationchange', () => setTimeout(safeAreaChanged, 100));

  // --- the one tab that saves: a Web Lock held while the tab lives, or, where the page has no
  // Web Locks (served over plain http to another machine), the answer of a tab that holds it.
  function claimTab() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise(resolve => {
        navigator.locks.request(LOCK, {ifAvailable: true}, lock => {
          resolve(lock !== null);
          return lock !== null ? new Promise(() => {}) : undefined;
        }).catch(() => resolve(true));
      });
    }
    if (typeof BroadcastChannel !== 'function') return Promise.resolve(true);
    return new Promise(resolve => {
      const channel = new BroadcastChannel(LOCK);
      let answered = false;
      channel.onmessage = e => {
        if (e.data === 'mine') answered = true;
      };
      channel.postMessage('who');
      setTimeout(() => {
        if (!answered) {
          channel.onmessage = e => {
            if (e.data === 'who') channel.postMessage('mine');
          };
        }
        resolve(!answered);
      }, 300);
    });
  }

  // 0 this tab keeps the folder, 1 another tab does, 2 the browser gave no storage.
  let state = 2;
  let flushing = false, again = false, scheduled = false;
  const stats = {flushes: 0, written: 0, failed: 0, lastError: ''};

  function report(outcome) {
    const f = Module['_kagura_web_flushed'];
    if (f) f(outcome);
  }

  // One transaction of IndexedDB takes the whole folder: a tab closed while it runs leaves the
  // files as the last flush left them. The folder is a few small files, so each flush writes
  // them all, whatever their times say. (IDBFS's own syncfs never calls back when a write is
  // refused, so its parts are used here with a transaction of our own.)
  function persist(callback) {
    let called = false;
    const finish = err => {
      if (!called) {
        called = true;
        callback(err || null);
      }
    };
    const mount = FS.lookupPath(DATA_DIR).node.mount;
    IDBFS.getLocalSet(mount, (err, local) => {
      if (err) return finish(err);
      IDBFS.getRemoteSet(mount, (err2, remote) => {
        if (err2 || !remote) return finish(err2 || new Error('IndexedDB cannot be opened'));
        let tx;
        try {
          tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return finish(e);
        }
        const store = tx.objectStore(IDBFS.DB_STORE_NAME);
        tx.oncomplete = () => finish(null);
        tx.onabort = () => finish(tx.error || new Error('the write was aborted'));
        tx.onerror = e => e.preventDefault();  // the abort that follows reports it
        try {
          for (const path of Object.keys(local.entries).sort()) {
            IDBFS.loadLocalEntry(path, (e, entry) => {
              if (e) throw e;
              store.put(entry, path);
            });
          }
          for (const path of Object.keys(remote.entries).sort().reverse()) {
            if (!(path in local.entries)) store.delete(path);
          }
        } catch (e) {
          tx.abort();
        }
      });
    });
  }

  function flush() {
    scheduled = false;
    if (flushing) {
      again = true;
      return;
    }
    flushing = true;
    stats.flushes++;
    persist(err => {
      flushing = false;
      if (err) {
        stats.failed++;
        stats.lastError = String(err.name || err.message || err);
        report(/quota/i.test(stats.lastError + ' ' + (err.message || '')) ? 1 : 2);
      } else {
        stats.written++;
        report(0);
      }
      if (again) {
        again = false;
        flushSoon();
      }
    });
  }

  // After the frame that changed the folder: a save's writes, renames and backup go together.
  function flushSoon() {
    if (state !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(flush, 0);
  }

  Module['kaguraStorage'] = {
    state: () => state,
    flushSoon: flushSoon,
    busy: () => flushing || scheduled,
    stats: stats,
  };

  // The frames played and the time each took (the host reports every one), for the page's
  // performance figures: count, the total, and the last few hundred.
  const frames = {count: 0, drawn: 0, totalMs: 0, recent: []};
  Module['kaguraFrames'] = frames;
  Module['kaguraFrameDone'] = (ms, drawn) => {
    frames.count++;
    frames.totalMs += ms;
    if (drawn) frames.drawn++;
    frames.recent.push(ms);
    if (frames.recent.length > 600) frames.recent.shift();
  };

  Module['arguments'] = (Module['arguments'] || []).concat(args);
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    ENV['XDG_DATA_HOME'] = DATA_HOME;
    if (renderer) ENV['SDL_RENDER_DRIVER'] = renderer;
    Module['arguments'].push(...safeAreaArgument());
    FS.mkdir(DATA_HOME);
    FS.mkdir(DATA_DIR);
    addRunDependency('kagura-storage');
    claimTab().then(ours => {
      try {
        FS.mount(IDBFS, {}, DATA_DIR);
      } catch (e) {
        removeRunDependency('kagura-storage');
        return;
      }
      // A browser that never answers (IndexedDB switched off) must not keep the game from starting.
      let done = false;
      const start = err => {
        if (done) return;
        done = true;
        state = err ? 2 : ours ? 0 : 1;
        if (err) stats.lastError = String(err.name || err.message || err);
        removeRunDependency('kagura-storage');
      };
      setTimeout(() => start(new Error('IndexedDB did not answer')), 10000);
      try {
        FS.syncfs(true, start);
      } catch (e) {
        start(e);
      }
    });
  });
})();
