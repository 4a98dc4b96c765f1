import { wireEqual } from './codec';
import type { WireChange, WireDoc } from './wire';

/** Every document as "added", in order: the changes of a first snapshot and of one-time reads. */
export function allAdded(docs: readonly WireDoc[]): WireChange[] {
  return docs.map((doc, index) => ({ type: 'added', doc, oldIndex: -1, newIndex: index }));
}

/**
 * Applies a `changes` frame to an ordered result, each change against the result the earlier ones
 * left. Returns null when the frame does not fit the result (an index out of range or pointing at
 * another document), which means the two sides disagree and the listener must start over.
 */
export function applyChanges(docs: readonly WireDoc[], changes: readonly WireChange[]): WireDoc[] | null {
  const result = [...docs];
  for (const change of changes) {
    if (change.type !== 'added') {
      if (result[change.oldIndex]?.path !== change.doc.path) return null;
      result.splice(change.oldIndex, 1);
    }
    if (change.type !== 'removed') {
      if (change.newIndex < 0 || change.newIndex > result.length) return null;
      result.splice(change.newIndex, 0, change.doc);
    }
  }
  return result;
}

/**
 * The changes that turn `before` into `after`, with indexes as a `changes` frame has them: removals
 * first, then additions and modifications in the new order, each placed right after the document
 * that precedes it in `after`. Documents whose data did not change are not listed, except one that
 * changed place with nothing else explaining the move, which is listed as "modified".
 */
export function diffResults(before: readonly WireDoc[], after: readonly WireDoc[]): WireChange[] {
  const oldByPath = new Map(before.map((doc) => [doc.path, doc]));
  const newPosition = new Map(after.map((doc, index) => [doc.path, index]));

  // Unchanged documents keep their relative order in a consistent result; any that do not (kept
  // greedily in old order) are moved explicitly so the changes always rebuild `after` exactly.
  const stay = new Set<string>();
  let lastPosition = -1;
  for (const doc of before) {
    const position = newPosition.get(doc.path);
    if (position === undefined || position < lastPosition) continue;
    if (!wireEqual(doc.data, after[position].data)) continue;
    stay.add(doc.path);
    lastPosition = position;
  }

  const changes: WireChange[] = [];
  const working = [...before];
  const indexOf = (path: string) => working.findIndex((doc) => doc.path === path);
  for (const doc of before) {
    if (newPosition.has(doc.path)) continue;
    const oldIndex = indexOf(doc.path);
    working.splice(oldIndex, 1);
    changes.push({ type: 'removed', doc, oldIndex, newIndex: -1 });
  }

  after.forEach((doc, position) => {
    if (stay.has(doc.path)) return;
    const previous = oldByPath.get(doc.path);
    let oldIndex = -1;
    if (previous !== undefined) {
      oldIndex = indexOf(doc.path);
      working.splice(oldIndex, 1);
    }
    const newIndex = position === 0 ? 0 : indexOf(after[position - 1].path) + 1;
    working.splice(newIndex, 0, doc);
    changes.push({ type: previous === undefined ? 'added' : 'modified', doc, oldIndex, newIndex });
  });
  return changes;
}
