import { describe, expectTypeOf, it } from 'vitest';
import { onSnapshot } from './onSnapshot';
import { limit, query, type DocumentData } from './query';
import { getDoc, getDocs } from './reads';
import { collection, doc, type DocumentReference } from './references';
import type { DocumentSnapshot, QuerySnapshot } from './snapshots';
import { Store } from './Store';

interface Idea {
  title: string;
}

const store = new Store({ origin: 'http://backend.test' });

// Checked by the type checker; the functions are never called.
describe('declared data types', () => {
  it('carry from a typed collection to its queries, documents and snapshots', () => {
    const ideas = collection<Idea>(store, 'ideas');
    expectTypeOf(doc(ideas, 'a')).toEqualTypeOf<DocumentReference<Idea>>();
    expectTypeOf(() => getDocs(query(ideas, limit(1)))).returns.resolves.toEqualTypeOf<QuerySnapshot<Idea>>();
    expectTypeOf(() => getDoc(doc(ideas, 'a'))).returns.resolves.toEqualTypeOf<DocumentSnapshot<Idea>>();
    expectTypeOf(() => onSnapshot(ideas, (snapshot) => snapshot.docs[0].data().title)).returns.toEqualTypeOf<() => void>();
  });

  it('default to DocumentData, also for references made inside another call', () => {
    expectTypeOf(() => getDocs(query(collection(store, 'ideas'), limit(1)))).returns.resolves.toEqualTypeOf<
      QuerySnapshot<DocumentData>
    >();
    expectTypeOf(() => getDoc(doc(store, 'ideas/a'))).returns.resolves.toEqualTypeOf<DocumentSnapshot<DocumentData>>();
  });
});
