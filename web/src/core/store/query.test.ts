import { describe, expect, it } from 'vitest';
import { documentId } from './FieldPath';
import { limit, orderBy, query, startAfter, where, type QueryConstraint } from './query';
import { collection, CollectionReference, doc, DocumentReference } from './references';
import { DocumentSnapshot } from './snapshots';
import { Store } from './Store';
import { StoreError } from './StoreError';
import { Timestamp } from './Timestamp';
import type { WireMap, WireQuery } from './wire';

const store = new Store({ origin: 'http://backend.test' });
const ideas = collection(store, 'ideas');

function snapshot(path: string, data: WireMap | null): DocumentSnapshot {
  return new DocumentSnapshot(doc(store, path), data);
}

const cursorDoc = snapshot('ideas/c1', { createdAt: { $ts: [100, 5] }, stats: { votes: 7 }, title: 'Park' });

describe('references', () => {
  it.each<[string, () => { path: string; id: string }, string, string]>([
    ['a collection', () => collection(store, 'ideas'), 'ideas', 'ideas'],
    ['a subcollection from segments', () => collection(store, 'ideas', 'abc', 'messages'), 'ideas/abc/messages', 'messages'],
    ['a subcollection of a document', () => collection(doc(store, 'ideas/abc'), 'messages'), 'ideas/abc/messages', 'messages'],
    ['a document from a path', () => doc(store, 'ideas/abc'), 'ideas/abc', 'abc'],
    ['a document from segments', () => doc(store, 'ideas', 'abc'), 'ideas/abc', 'abc'],
    ['a document of a collection', () => doc(ideas, 'abc'), 'ideas/abc', 'abc'],
    ['a nested document', () => doc(ideas, 'abc/messages/m1'), 'ideas/abc/messages/m1', 'm1'],
  ])('builds %s', (_, make, path, id) => {
    const ref = make();
    expect([ref.path, ref.id]).toEqual([path, id]);
  });

  it('knows its parents', () => {
    const message = doc(store, 'ideas/abc/messages/m1');
    expect(message).toBeInstanceOf(DocumentReference);
    expect(message.parent).toBeInstanceOf(CollectionReference);
    expect(message.parent.path).toBe('ideas/abc/messages');
    expect(message.parent.parent?.path).toBe('ideas/abc');
    expect(ideas.parent).toBeNull();
  });

  it.each<[string, () => unknown]>([
    ['a collection path with an even number of segments', () => collection(store, 'ideas/abc')],
    ['a document path with an odd number of segments', () => doc(store, 'ideas')],
    ['an empty segment', () => doc(store, 'ideas//abc')],
    ['a trailing slash', () => collection(store, 'ideas/')],
    ['a "." segment', () => doc(store, 'ideas/.')],
    ['a reserved segment', () => doc(store, 'ideas/__all__')],
    ['a segment over 1500 bytes', () => doc(store, 'ideas', 'é'.repeat(751))],
    ['more than 100 segments', () => collection(store, Array.from({ length: 101 }, () => 'x').join('/'))],
    ['a broken character', () => doc(store, 'ideas', '\ud800')],
    ['an empty path', () => collection(store, '')],
    ['a document of a collection without an id', () => doc(ideas)],
    ['a document of the store without a path', () => doc(store)],
  ])('refuses %s', (_, make) => {
    expect(make).toThrow(expect.objectContaining({ name: 'StoreError', code: 'invalid-argument' }));
  });
});

describe('query serialisation', () => {
  it.each<[string, QueryConstraint[], WireQuery]>([
    ['no constraint', [], { collection: 'ideas' }],
    ['an equality filter', [where('status', '==', 'open')], { collection: 'ideas', where: [['status', '==', 'open']] }],
    [
      'each range operator',
      [where('n', '<', 1), where('n', '<=', 2), where('n', '>', 3), where('n', '>=', 4)],
      {
        collection: 'ideas',
        where: [
          ['n', '<', 1],
          ['n', '<=', 2],
          ['n', '>', 3],
          ['n', '>=', 4],
        ],
      },
    ],
    ['an "in" filter', [where('status', 'in', ['a', 'b'])], { collection: 'ideas', where: [['status', 'in', ['a', 'b']]] }],
    [
      'array-contains',
      [where('executorIds', 'array-contains', 'u1')],
      { collection: 'ideas', where: [['executorIds', 'array-contains', 'u1']] },
    ],
    [
      'an encoded value',
      [where('at', '>', new Timestamp(5, 6)), where('meta', '==', { $kind: 'x' })],
      {
        collection: 'ideas',
        where: [
          ['at', '>', { $ts: [5, 6] }],
          ['meta', '==', { $$kind: 'x' }],
        ],
      },
    ],
    ['a dotted field', [where('stats.votes', '>=', 3)], { collection: 'ideas', where: [['stats.votes', '>=', 3]] }],
    [
      'documentId filters',
      [where(documentId(), 'in', ['a', 'b']), where(documentId(), '==', 'a')],
      {
        collection: 'ideas',
        where: [
          ['__name__', 'in', ['a', 'b']],
          ['__name__', '==', 'a'],
        ],
      },
    ],
    [
      'orderBy in both directions',
      [orderBy('createdAt', 'desc'), orderBy('title')],
      {
        collection: 'ideas',
        orderBy: [
          ['createdAt', 'desc'],
          ['title', 'asc'],
        ],
      },
    ],
    ['orderBy documentId', [orderBy(documentId(), 'desc')], { collection: 'ideas', orderBy: [['__name__', 'desc']] }],
    ['limit, the last one winning', [limit(10), limit(25)], { collection: 'ideas', limit: 25 }],
    ['startAfter without orderBy', [startAfter(cursorDoc)], { collection: 'ideas', startAfter: ['c1'] }],
    [
      'startAfter with the cursor values in orderBy order',
      [orderBy('title'), orderBy('createdAt', 'desc'), orderBy('stats.votes'), orderBy(documentId()), startAfter(cursorDoc)],
      {
        collection: 'ideas',
        orderBy: [
          ['title', 'asc'],
          ['createdAt', 'desc'],
          ['stats.votes', 'asc'],
          ['__name__', 'asc'],
        ],
        startAfter: ['c1', 'Park', { $ts: [100, 5] }, 7],
      },
    ],
    [
      'startAfter on the range field when there is no orderBy',
      [where('stats.votes', '>', 3), startAfter(cursorDoc)],
      { collection: 'ideas', where: [['stats.votes', '>', 3]], startAfter: ['c1', 7] },
    ],
    [
      'a range filter with the orderBy it needs and an equality filter',
      [where('kind', '==', 'note'), where('at', '>=', 5), orderBy('at', 'desc'), orderBy(documentId(), 'desc')],
      {
        collection: 'ideas',
        where: [
          ['kind', '==', 'note'],
          ['at', '>=', 5],
        ],
        orderBy: [
          ['at', 'desc'],
          ['__name__', 'desc'],
        ],
      },
    ],
    [
      'startAfter given before the orderBy it depends on',
      [startAfter(cursorDoc), orderBy('title'), limit(2)],
      { collection: 'ideas', orderBy: [['title', 'asc']], limit: 2, startAfter: ['c1', 'Park'] },
    ],
  ])('serialises %s', (_, constraints, wire) => {
    expect(query(ideas, ...constraints).toWire()).toEqual(wire);
  });

  it('builds on an existing query and keeps the subcollection path', () => {
    const messages = collection(store, 'ideas', 'abc', 'messages');
    const base = query(messages, where('kind', '==', 'note'));
    expect(query(base, limit(3)).toWire()).toEqual({
      collection: 'ideas/abc/messages',
      where: [['kind', '==', 'note']],
      limit: 3,
    });
    expect(base.toWire()).toEqual({ collection: 'ideas/abc/messages', where: [['kind', '==', 'note']] });
  });

  it('is a Query of the same store', () => {
    const built = query(ideas, limit(1));
    expect(built.type).toBe('query');
    expect(built.store).toBe(store);
    expect(ideas.type).toBe('collection');
  });
});

describe('query validation', () => {
  const many = Array.from({ length: 31 }, (_, i) => i);
  it.each<[string, () => unknown, string]>([
    ['"in" with no values', () => where('status', 'in', []), '1 to 30 values, got 0'],
    ['"in" with more than 30 values', () => where('status', 'in', many), '1 to 30 values, got 31'],
    ['"in" with a single value', () => where('status', 'in', 'open'), 'needs a list'],
    ['an unknown operator', () => where('n', '!=' as '==', 1), 'Unknown filter operator'],
    ['an undefined value', () => where('n', '==', undefined), 'undefined'],
    ['an empty field', () => where('', '==', 1), 'Invalid field path'],
    ['a field with an empty segment', () => orderBy('stats..votes'), 'Invalid field path'],
    ['a documentId filter on a non-id', () => where(documentId(), '==', 5), 'document ids'],
    ['a documentId filter on a path', () => where(documentId(), 'in', ['ideas/a']), 'document ids'],
    ['array-contains on documentId', () => where(documentId(), 'array-contains', 'a'), 'array-contains'],
    ['limit 0', () => limit(0), 'positive whole number'],
    ['a negative limit', () => limit(-5), 'positive whole number'],
    ['a fractional limit', () => limit(2.5), 'positive whole number'],
    ['an unknown direction', () => orderBy('n', 'up' as 'asc'), 'Unknown order direction'],
    ['ordering twice by one field', () => query(ideas, orderBy('n'), orderBy('n', 'desc')), 'orders by "n" twice'],
    ['documentId() before another orderBy', () => query(ideas, orderBy(documentId()), orderBy('n')), 'only be the last'],
    ['a field with other characters', () => where('my-field', '==', 1), 'letters, digits and "_"'],
    ['a field of over 256 bytes', () => orderBy('f'.repeat(257)), 'longer than 256 bytes'],
    ['a reserved document id', () => where(documentId(), '==', '__x__'), 'document ids'],
    [
      'range filters on two fields',
      () => query(ideas, where('a', '>', 1), where('b', '<', 2)),
      'Range filters must all be on one field, not on "a" and "b"',
    ],
    [
      'a range filter on another field than the first orderBy',
      () => query(ideas, where('a', '>', 1), orderBy('b')),
      'the first orderBy must be "a"',
    ],
    [
      'two array-contains filters',
      () => query(ideas, where('tags', 'array-contains', 'x'), where('ids', 'array-contains', 'y')),
      'at most one "array-contains"',
    ],
    [
      'more than 32 filters',
      () => query(ideas, ...Array.from({ length: 33 }, () => where('n', '==', 1))),
      'at most 32 filters',
    ],
    [
      'more than 8 orderBy entries',
      () => query(ideas, ...Array.from({ length: 9 }, (_, i) => orderBy(`f${i}`))),
      'at most 8 orderBy',
    ],
    ['startAfter without a snapshot', () => startAfter({} as DocumentSnapshot), 'needs a document snapshot'],
    [
      'startAfter a missing document',
      () => query(ideas, startAfter(snapshot('ideas/gone', null))),
      'needs an existing document',
    ],
    [
      'startAfter a document lacking an ordered field',
      () => query(ideas, orderBy('rank'), startAfter(cursorDoc)),
      'has no field "rank"',
    ],
    [
      'startAfter a document of another collection',
      () => query(ideas, startAfter(snapshot('users/u1', { name: 'x' }))),
      'not in the queried collection',
    ],
  ])('refuses %s', (_, make, text) => {
    expect(make).toThrow(StoreError);
    expect(make).toThrow(text);
    expect(make).toThrow(expect.objectContaining({ code: 'invalid-argument' }));
  });
});
