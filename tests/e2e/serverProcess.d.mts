export interface ServerProcess {
  origin: string;
  dataDir: string;
  /** Everything the server wrote to its standard error so far. */
  log: () => string;
  stop: () => Promise<void>;
  /** Ends the server at once, as a crash would. */
  kill: () => Promise<void>;
}

export function startServerProcess(binary: string, prefix: string, env?: Record<string, string>): Promise<ServerProcess>;
