// Starting a quillmere-server for the browser journeys and the dashboard benchmark: a free
// loopback port, an empty data folder, and the address the server announces once it listens.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/**
 * @param {string} binary path of quillmere-server
 * @param {string} prefix name prefix of the temporary data folder
 * @param {Record<string, string>} [env] settings for the server besides the environment's own
 * @param {string} [dataDir] a data folder to serve instead of a new empty one (e.g. one a killed
 *   server left behind)
 */
export async function startServerProcess(binary, prefix, env = {}, dataDir = mkdtempSync(join(tmpdir(), prefix))) {
  const child = spawn(binary, ['--listen', '127.0.0.1:0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ...env },
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk.toString()));
  const origin = await new Promise((resolveOrigin, reject) => {
    let stdout = '';
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${stderr}`)), 15_000);
    child.stdout.on('data', (chunk) => {
      stdout += chunk.toString();
      const match = /open (http:\/\/[^\s]+?)\/? in a browser/.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolveOrigin(match[1]);
      }
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}:\n${stderr}`)));
  });
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      await exited;
    }
    rmSync(dataDir, { recursive: true, force: true });
  };
  /** Ends the server at once, as a crash would (its data folder stays until stop). */
  const kill = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const exited = new Promise((done) => child.once('exit', done));
    child.kill('SIGKILL');
    await exited;
  };
  return { origin, dataDir, log: () => stderr, stop, kill };
}
