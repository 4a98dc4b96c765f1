export interface ServerProcess {
  origin: string;
  dataDir: string;
  /** Everything the server wrote to its standard error so far. */
  log: () => string;
  stop: () => Promise<void>;
}

export function startServerProcess(binary: string, prefix: string): Promise<ServerProcess>;
