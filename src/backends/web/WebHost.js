// Runs before the module, in node and in the page.
//
// Under node the program sees the host's files at their own paths (so `--replay FILE` and
// `--data-dir DIR` work as natively) and the wasm is read from beside this script.
//
// In the page the data folder lives in the browser's storage: it is mounted on IndexedDB and read back
// before the program starts, and the program has it copied there after each preference commit
// (platform::app::PersistDataFolder) and when the page is hidden. One copy runs at a time; a request
// during a copy is done after it. Module.velkaroSaved() is a promise kept once no copy is left to do.
//
// A copy to IndexedDB takes several turns of the page's event loop, and a reload or a closed tab in
// between aborts it. So each commit's preference store also goes into localStorage at once, in the
// frame of the commit (a write the next page load reads); a start finds it there when the copy did
// not finish, puts it back in the folder, and it is dropped once a copy has brought IndexedDB level.
//
// One tab of a site plays at a time: a second tab would start from the balance the first is changing, and
// whichever copied last would win. The page holds a Web Lock for as long as it lives; a tab that finds it
// taken says so on the page and starts once the other tab has gone, reading what that one saved.
if (typeof process === "object" && process.versions && process.versions.node) {
  // Headless runs are short: V8's optimising tier spends more CPU compiling the module in the
  // background than its faster code saves, so node keeps to the baseline compiler. Each function is
  // validated when it is first compiled, since half the module never runs in a headless run. Pages are
  // unaffected.
  require("v8").setFlagsFromString("--liftoff-only");
  require("v8").setFlagsFromString("--wasm-lazy-validation");
  const hostFs = require("fs");
  const hostPath = require("path");
  Module["wasmBinary"] = hostFs.readFileSync(hostPath.join(__dirname, "velkaro.wasm"));
  Module["preRun"] = [].concat(Module["preRun"] || [], () => {
    for (const entry of hostFs.readdirSync("/", { withFileTypes: true })) {
      if (!entry.isDirectory() || ["dev", "proc", "sys", "assets"].includes(entry.name)) continue;
      const mountPoint = "/" + entry.name;
      try {
        FS.mkdirTree(mountPoint);
        FS.mount(NODEFS, { root: mountPoint }, mountPoint);
      } catch (error) {
        // a host folder that cannot be mounted stays out of the program's sight
      }
    }
    FS.chdir(process.cwd());
    ENV["HOME"] = process.env.HOME || "/home/web_user";
    if (process.env.XDG_DATA_HOME) ENV["XDG_DATA_HOME"] = process.env.XDG_DATA_HOME;
  });
} else {
  const storageRoot = "/storage";
  // Until the saved game is read back, the folder holds nothing of it, and copying that would erase it
  // (a tab hidden while it waits for another tab).
  let readBack = false;
  const tabLock = "velkaro-game";
  const elsewhere = "Velkaro Chase is open in another tab. It starts here when that tab is closed.";
  const say = (text) => {
    const status = document.getElementById("status");
    if (status) status.textContent = text;
  };
  // Calls `start` once this tab holds the site's game lock, which it then keeps for its lifetime. A page
  // without Web Locks (not served securely) has nothing to agree with and starts at once.
  const whenOnlyTab = (start) => {
    const keep = () => new Promise(() => {});
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request(tabLock, { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return keep();
      }
      say(elsewhere);
      navigator.locks.request(tabLock, () => {
        say("Loading…");
        start();
        return keep();
      });
    });
  };
  const journalKey = "velkaro-commit";
  const journalFolder = storageRoot + "/velkaro";
  // The store and its log; its shared-memory index is left out, since the store rebuilds it from the log.
  const journaled = (name) => /^prefs\.sqlite(-wal|-journal)?$/.test(name);
  const toBase64 = (bytes) => {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const journalFiles = () => {
    let names = [];
    try {
      names = FS.readdir(journalFolder).filter(journaled);
    } catch (error) {
      return;  // nothing stored yet
    }
    const files = {};
    for (const name of names) files[name] = toBase64(FS.readFile(journalFolder + "/" + name));
    try {
      localStorage.setItem(journalKey, JSON.stringify(files));
    } catch (error) {
      console.warn("storage: the commit waits for IndexedDB alone (" + error + ")");
    }
  };
  // The journal holds the whole store as it was at a commit: its files replace the folder's, and a store
  // file it does not hold (a journal of a commit under way, the log's index) goes.
  const replayJournal = () => {
    const text = localStorage.getItem(journalKey);
    if (!text) return false;
    try {
      const files = JSON.parse(text);
      FS.mkdirTree(journalFolder);
      for (const name of FS.readdir(journalFolder).filter((name) => name.startsWith("prefs.sqlite-"))) {
        if (!(name in files)) FS.unlink(journalFolder + "/" + name);
      }
      for (const name of Object.keys(files)) FS.writeFile(journalFolder + "/" + name, fromBase64(files[name]));
      return true;
    } catch (error) {
      console.warn("storage: the last commit cannot be read back (" + error + ")");
      localStorage.removeItem(journalKey);
      return false;
    }
  };
  Module["preRun"] = [].concat(Module["preRun"] || [], () => {
    FS.mkdirTree(storageRoot);
    FS.mount(IDBFS, {}, storageRoot);
    ENV["XDG_DATA_HOME"] = storageRoot;
    addRunDependency("velkaro-storage");
    whenOnlyTab(() =>
      FS.syncfs(true, (error) => {
        if (error) console.warn("storage: the saved game cannot be read back (" + error + "); starting fresh");
        readBack = true;
        if (replayJournal()) Module["velkaroPersist"](true);
        removeRunDependency("velkaro-storage");
      }));
  });
  let copying = false;
  let again = false;
  let waiting = [];
  Module["velkaroSaved"] = () => new Promise((resolve) => (copying ? waiting.push(resolve) : resolve()));
  // `journalled`: the store is already in the journal (a start that read it back from there).
  Module["velkaroPersist"] = (journalled) => {
    if (!readBack) return;
    if (!journalled) journalFiles();
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (error) => {
      copying = false;
      if (error) console.warn("storage: the game could not be saved (" + error + ")");
      if (again) {
        again = false;
        Module["velkaroPersist"](true);
        return;
      }
      if (!error) localStorage.removeItem(journalKey);
      const saved = waiting;
      waiting = [];
      saved.forEach((resolve) => resolve());
    });
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") Module["velkaroPersist"]();
  });
  // A run played online needs its seed before the engine is built, and the page cannot wait inside the
  // program: the page asks its own server for a run ticket while it loads (a few seconds at most) and
  // leaves the answer's text in Module.velkaroTicket for the program to take (PrefetchedRunTicket). Only
  // a server that keeps boards marks its pages with the cookie; from any other the run is offline.
  Module["preRun"] = [].concat(Module["preRun"] || [], () => {
    if (!/(^|;\s*)velkaro-boards=1(;|$)/.test(document.cookie)) return;
    addRunDependency("velkaro-ticket");
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), 3000);
    fetch(location.origin + "/runs/start", { method: "POST", body: "{}", signal: abort.signal,
                                             headers: { "Content-Type": "application/json" } })
      .then((answer) => (answer.ok ? answer.text() : ""))
      .then((text) => (Module["velkaroTicket"] = text))
      .catch(() => {})
      .finally(() => {
        clearTimeout(timer);
        removeRunDependency("velkaro-ticket");
      });
  });
}
