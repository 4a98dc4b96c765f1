import { describe, expect, it } from 'vitest';
import { allAdded, applyChanges, diffResults } from './resultChanges';
import { wireDoc } from './testing/fakeLiveServer';
import type { WireChange, WireDoc } from './wire';

const v1 = (id: string) => wireDoc(id, { v: 1 });
const v2 = (id: string) => wireDoc(id, { v: 2 });

function summary(changes: WireChange[]): string[] {
  return changes.map((change) => `${change.type} ${change.doc.id} ${change.oldIndex}>${change.newIndex}`);
}

describe('applyChanges', () => {
  it.each<[string, WireChange[]]>([
    ['a removal at the wrong index', [{ type: 'removed', doc: v1('a'), oldIndex: 1, newIndex: -1 }]],
    ['a removal past the end', [{ type: 'removed', doc: v1('a'), oldIndex: 5, newIndex: -1 }]],
    ['an insert past the end', [{ type: 'added', doc: v1('z'), oldIndex: -1, newIndex: 3 }]],
    ['an insert at -1', [{ type: 'added', doc: v1('z'), oldIndex: -1, newIndex: -1 }]],
    ['a modification with no old index', [{ type: 'modified', doc: v2('a'), oldIndex: -1, newIndex: 0 }]],
  ])('returns null for %s', (_, changes) => {
    expect(applyChanges([v1('a'), v1('b')], changes)).toBeNull();
  });

  it('leaves its input alone', () => {
    const docs = [v1('a')];
    applyChanges(docs, [{ type: 'removed', doc: v1('a'), oldIndex: 0, newIndex: -1 }]);
    expect(docs).toEqual([v1('a')]);
  });
});

describe('diffResults', () => {
  it.each<[string, WireDoc[], WireDoc[], string[]]>([
    ['nothing changed', [v1('a'), v1('b')], [v1('a'), v1('b')], []],
    ['from nothing', [], [v1('a'), v1('b')], ['added a -1>0', 'added b -1>1']],
    ['to nothing', [v1('a'), v1('b')], [], ['removed a 0>-1', 'removed b 0>-1']],
    ['an update in place', [v1('a'), v1('b')], [v1('a'), v2('b')], ['modified b 1>1']],
    ['an update that moves', [v1('a'), v1('b'), v1('c')], [v1('b'), v1('c'), v2('a')], ['modified a 0>2']],
    ['an insert in the middle', [v1('a'), v1('c')], [v1('a'), v1('b'), v1('c')], ['added b -1>1']],
    [
      'a mixture',
      [v1('a'), v1('b'), v1('c'), v1('d')],
      [v2('d'), v1('b'), v1('e'), v1('c')],
      ['removed a 0>-1', 'modified d 2>0', 'added e -1>2'],
    ],
    ['a move without a data change', [v1('a'), v1('b')], [v1('b'), v1('a')], ['modified b 1>0']],
  ])('lists the changes for %s', (_, before, after, expected) => {
    expect(summary(diffResults(before, after))).toEqual(expected);
  });

  // Every pair of results over four documents, each in two versions: the changes must rebuild the
  // new result exactly and list each document at most once.
  function arrangements(ids: string[]): WireDoc[][] {
    if (ids.length === 0) return [[]];
    const result: WireDoc[][] = [];
    for (const rest of arrangements(ids.slice(1))) {
      result.push(rest);
      for (let at = 0; at <= rest.length; at++) {
        for (const version of [v1, v2]) result.push([...rest.slice(0, at), version(ids[0]), ...rest.slice(at)]);
      }
    }
    return result;
  }

  it('rebuilds the new result from the old for every pair of small results', () => {
    const all = arrangements(['a', 'b', 'c', 'd']);
    const olds = all.filter((docs) => docs.every((doc) => doc.data.v === 1));
    const failures: string[] = [];
    const ids = (docs: WireDoc[] | null) => docs?.map((doc) => `${doc.id}${String(doc.data.v)}`).join(',') ?? 'null';
    for (const before of olds) {
      for (const after of all) {
        const changes = diffResults(before, after);
        const rebuilt = applyChanges(before, changes);
        const once = new Set(changes.map((change) => change.doc.id)).size === changes.length;
        if (ids(rebuilt) !== ids(after) || !once) failures.push(`${ids(before)} -> ${ids(after)}`);
      }
    }
    expect(failures).toEqual([]);
  });
});

describe('allAdded', () => {
  it('lists every document as added at its index', () => {
    expect(summary(allAdded([v1('a'), v1('b')]))).toEqual(['added a -1>0', 'added b -1>1']);
  });
});
