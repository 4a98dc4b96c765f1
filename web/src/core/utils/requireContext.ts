import { useContext, type Context } from 'react';

/** Reads a context that only exists inside its provider; outside (or when empty) it fails with `message`. */
export function useRequiredContext<T>(context: Context<T | undefined>, message: string): T {
  const value = useContext(context);
  if (!value) throw new Error(message);
  return value;
}
