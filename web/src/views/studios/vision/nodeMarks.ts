/**
 * Which node is hovered, focused or under a dragged branch. Each node reads only its own marks,
 * so moving the pointer across a large map renders the two nodes it leaves and enters, not the map.
 */
import { useCallback, useSyncExternalStore } from 'react';

export type Mark = 'hovered' | 'focused' | 'dropTarget';

export class NodeMarks {
  private readonly marked: Record<Mark, string | null> = { hovered: null, focused: null, dropTarget: null };
  private readonly listeners = new Map<string, Set<() => void>>();

  get(mark: Mark): string | null {
    return this.marked[mark];
  }

  /** Marks `id` (or no node); `only` clears the mark only while it is still on that node. */
  set(mark: Mark, id: string | null, only?: string) {
    const was = this.marked[mark];
    if (only !== undefined && was !== only) return;
    if (was === id) return;
    this.marked[mark] = id;
    for (const changed of [was, id]) {
      if (changed !== null) this.listeners.get(changed)?.forEach((listener) => listener());
    }
  }

  subscribe(id: string, listener: () => void): () => void {
    let set = this.listeners.get(id);
    if (set === undefined) {
      set = new Set();
      this.listeners.set(id, set);
    }
    set.add(listener);
    return () => {
      set.delete(listener);
      if (set.size === 0) this.listeners.delete(id);
    };
  }
}

/** The node's marks as one small number, so a render happens only when one of them changes. */
export function useNodeMarks(marks: NodeMarks, id: string): { isActive: boolean; isDropTarget: boolean } {
  const subscribe = useCallback((listener: () => void) => marks.subscribe(id, listener), [marks, id]);
  const read = () => (marks.get('hovered') === id || marks.get('focused') === id ? 1 : 0) + (marks.get('dropTarget') === id ? 2 : 0);
  const bits = useSyncExternalStore(subscribe, read, read);
  return { isActive: (bits & 1) !== 0, isDropTarget: (bits & 2) !== 0 };
}
