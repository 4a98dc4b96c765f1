import { invalidArgument } from './StoreError';

/** Limits the server puts on paths; checked here so a bad path fails where it is written. */
export const MAX_SEGMENT_BYTES = 1500;
export const MAX_PATH_SEGMENTS = 100;

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

export function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

/** Why the server would refuse this segment (a collection id or a document id), or null when it is fine. */
export function segmentProblem(segment: string): string | null {
  if (segment === '') return 'is empty';
  if (segment.includes('/')) return 'contains "/"';
  if (segment === '.' || segment === '..') return 'is "." or ".."';
  if (segment.length >= 4 && segment.startsWith('__') && segment.endsWith('__')) return 'is a reserved name';
  if (LONE_SURROGATE.test(segment)) return 'is not valid text';
  if (utf8Length(segment) > MAX_SEGMENT_BYTES) return `is longer than ${MAX_SEGMENT_BYTES} bytes`;
  return null;
}

/** Joins a path and extra segments ("ideas", "abc", "messages") into checked segments. */
export function joinPath(path: string, segments: readonly string[]): string[] {
  const parts: string[] = [];
  for (const piece of [path, ...segments]) {
    if (typeof piece !== 'string') throw invalidArgument(`A path segment must be text, got ${typeof piece}`);
    parts.push(...piece.split('/'));
  }
  const joined = [path, ...segments].join('/');
  for (const part of parts) {
    const problem = segmentProblem(part);
    if (problem !== null) throw invalidArgument(`Invalid path "${joined}": a segment ${problem}`);
  }
  if (parts.length > MAX_PATH_SEGMENTS) {
    throw invalidArgument(`Invalid path "${joined}": more than ${MAX_PATH_SEGMENTS} segments`);
  }
  return parts;
}

/** Collections sit at odd depths ("ideas", "ideas/abc/messages"), documents at even ones. */
export function isCollectionPath(segments: readonly string[]): boolean {
  return segments.length % 2 === 1;
}
