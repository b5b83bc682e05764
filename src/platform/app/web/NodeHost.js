// Runs before the module: under node, the program sees the host's files at their own paths (so
// `--replay FILE` and `--data-dir DIR` work as natively) and the wasm is read from beside this script.
if (typeof process === "object" && process.versions && process.versions.node) {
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
}
