import { StoreError, invalidArgument } from './StoreError';
import { Timestamp } from './Timestamp';
import type { WireMap, WireValue } from './wire';

/** A value as the interface sees it: the store's value types, with timestamps as `Timestamp`. */
export type StoreValue = null | boolean | number | string | Timestamp | StoreValue[] | { [key: string]: StoreValue };

const TIMESTAMP_KEY = '$ts';

/** `$x` is written `$$x` so that no user key can look like `$ts`. */
function escapeKey(key: string): string {
  return key.startsWith('$') ? `$${key}` : key;
}

function unescapeKey(key: string): string {
  // A single-`$` key cannot come from a correct encoder; it is kept rather than failing a whole read.
  return key.startsWith('$$') ? key.slice(1) : key;
}

/** Adds an own entry; plain assignment would treat "__proto__" as the prototype setter. */
function setEntry<T>(map: { [key: string]: T }, key: string, value: T): void {
  if (key === '__proto__') Object.defineProperty(map, key, { value, enumerable: true, writable: true, configurable: true });
  else map[key] = value;
}

function isPlainObject(value: object): boolean {
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

function describeKind(value: object): string {
  const name = (Object.getPrototypeOf(value) as { constructor?: { name?: string } } | null)?.constructor?.name;
  return name !== undefined && name !== '' ? `a ${name}` : 'an object with a custom prototype';
}

function where(path: string): string {
  return path === '' ? '' : ` at "${path}"`;
}

function encodeAt(value: unknown, path: string, seen: Set<object>): WireValue {
  switch (typeof value) {
    case 'string':
    case 'boolean':
      return value;
    case 'number':
      // JSON has no NaN or infinities, so they cannot reach the server.
      if (!Number.isFinite(value)) throw invalidArgument(`Unsupported number ${value}${where(path)}`);
      return value;
    case 'undefined':
    case 'function':
    case 'symbol':
    case 'bigint':
      throw invalidArgument(`Unsupported value of type ${typeof value}${where(path)}`);
    case 'object':
      break;
  }
  if (value === null) return null;
  if (value instanceof Timestamp) return { [TIMESTAMP_KEY]: [value.seconds, value.nanoseconds] };
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) throw invalidArgument(`Invalid Date${where(path)}`);
    return encodeAt(Timestamp.fromDate(value), path, seen);
  }
  if (seen.has(value)) throw invalidArgument(`Circular reference${where(path)}`);
  seen.add(value);
  try {
    if (Array.isArray(value)) {
      return value.map((item: unknown, index) => encodeAt(item, `${path}[${index}]`, seen));
    }
    if (!isPlainObject(value)) {
      throw invalidArgument(`Unsupported value${where(path)}: ${describeKind(value)}, not a plain object`);
    }
    const map: WireMap = {};
    for (const [key, item] of Object.entries(value)) {
      setEntry(map, escapeKey(key), encodeAt(item, path === '' ? key : `${path}.${key}`, seen));
    }
    return map;
  } finally {
    seen.delete(value);
  }
}

/** Encodes a value for the wire; throws a StoreError ("invalid-argument") naming what cannot be stored. */
export function encodeValue(value: unknown): WireValue {
  return encodeAt(value, '', new Set());
}

function decodeTimestamp(parts: WireValue): Timestamp {
  if (!Array.isArray(parts) || parts.length !== 2) {
    throw new StoreError('internal', 'The server sent a malformed timestamp');
  }
  const [seconds, nanoseconds] = parts;
  if (typeof seconds !== 'number' || typeof nanoseconds !== 'number') {
    throw new StoreError('internal', 'The server sent a malformed timestamp');
  }
  return new Timestamp(seconds, nanoseconds);
}

/** Decodes a value from the wire: `{"$ts":[s,ns]}` becomes a Timestamp and `$$x` keys become `$x`. */
export function decodeValue(value: WireValue): StoreValue {
  if (value === null || typeof value !== 'object') return value;
  if (Array.isArray(value)) return value.map(decodeValue);
  const keys = Object.keys(value);
  if (keys.length === 1 && keys[0] === TIMESTAMP_KEY) return decodeTimestamp(value[TIMESTAMP_KEY]);
  const map: { [key: string]: StoreValue } = {};
  for (const key of keys) setEntry(map, unescapeKey(key), decodeValue(value[key]));
  return map;
}

export function decodeMap(map: WireMap): { [key: string]: StoreValue } {
  return decodeValue(map) as { [key: string]: StoreValue };
}

/** Structural equality of two wire values; map key order does not matter. */
export function wireEqual(a: WireValue, b: WireValue): boolean {
  if (a === b) return true;
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') return false;
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((item, i) => wireEqual(item, b[i]));
  }
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && wireEqual(a[key], b[key]));
}
