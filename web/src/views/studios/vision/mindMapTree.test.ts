import { describe, expect, it } from 'vitest';
import type { MindMapNode } from '../../../core/types/idea';
import { addChild, addSiblingAfter, clampScale, layoutTree, moveNode, removeNode, setText, wheelScale } from './mindMapTree';

const node = (id: string, ...children: MindMapNode[]): MindMapNode => ({ id, text: id.toUpperCase(), children });
// root ─ a ─ a1 ─ a1x
//      │    └ a2
//      └ b
const tree = () => node('root', node('a', node('a1', node('a1x')), node('a2')), node('b'));

/** The tree as "id(children...)" for readable comparisons. */
const shape = (n: MindMapNode): string => (n.children.length === 0 ? n.id : `${n.id}(${n.children.map(shape).join(' ')})`);

describe('moving a branch', () => {
  it.each([
    ['onto itself', 'a', 'a', 'root(a(a1(a1x) a2) b)'],
    ['onto its parent (an ancestor)', 'a1', 'a', 'root(a(a1(a1x) a2) b)'],
    ['onto the root (an ancestor)', 'a1x', 'root', 'root(a(a1(a1x) a2) b)'],
    ['onto its child', 'a', 'a1', 'root(a(a1(a1x) a2) b)'],
    ['onto a deeper descendant', 'a', 'a1x', 'root(a(a1(a1x) a2) b)'],
    ['the root anywhere', 'root', 'b', 'root(a(a1(a1x) a2) b)'],
    ['onto an unrelated node, with its branch, as last child', 'a1', 'b', 'root(a(a2) b(a1(a1x)))'],
    ['onto a sibling', 'a2', 'a1', 'root(a(a1(a1x a2)) b)'],
    ['onto an uncle', 'a1x', 'b', 'root(a(a1 a2) b(a1x))'],
  ])('%s', (_case, dragged, target, expected) => {
    const before = tree();
    const after = moveNode(before, dragged, target);
    expect(shape(after)).toBe(expected);
    expect(shape(before)).toBe('root(a(a1(a1x) a2) b)');
  });

  it('shares untouched branches between the old and new tree', () => {
    const before = tree();
    const after = moveNode(before, 'a2', 'a1');
    expect(after.children[1]).toBe(before.children[1]);
  });
});

describe('editing the tree', () => {
  it('removes a whole branch, adds siblings after a node and never beside the root', () => {
    expect(shape(removeNode(tree(), 'a'))).toBe('root(b)');
    expect(shape(removeNode(tree(), 'root'))).toBe('root(a(a1(a1x) a2) b)');
    expect(shape(addSiblingAfter(tree(), 'a1', node('n')))).toBe('root(a(a1(a1x) n a2) b)');
    expect(shape(addSiblingAfter(tree(), 'root', node('n')))).toBe('root(a(a1(a1x) a2) b)');
    expect(shape(addChild(tree(), 'b', node('n')))).toBe('root(a(a1(a1x) a2) b(n))');
    expect(setText(tree(), 'a2', 'Renamed').children[0].children[1].text).toBe('Renamed');
  });
});

describe('radial layout', () => {
  it('spreads five children 72° apart at 220 and puts grandchildren at 490', () => {
    const root = node('root', ...['c0', 'c1', 'c2', 'c3', 'c4'].map((id) => node(id, node(`${id}g`))));
    const placed = new Map(layoutTree(root).map((p) => [p.node.id, p]));
    for (let i = 0; i < 5; i += 1) {
      const child = placed.get(`c${i}`)!;
      expect(Math.hypot(child.x, child.y)).toBeCloseTo(220);
      expect(Math.atan2(child.y, child.x)).toBeCloseTo(Math.atan2(Math.sin(((2 * i + 1) * Math.PI) / 5), Math.cos(((2 * i + 1) * Math.PI) / 5)));
      const grandchild = placed.get(`c${i}g`)!;
      expect(Math.hypot(grandchild.x, grandchild.y)).toBeCloseTo(490);
    }
  });
});

describe('zoom bounds', () => {
  it('keeps the scale between 0.2 and 2', () => {
    expect(wheelScale(1, -100)).toBe(1.1);
    expect(wheelScale(1, 5000)).toBe(0.2);
    expect(wheelScale(1.9, -500)).toBe(2);
    expect(clampScale(0.2 - 0.2)).toBe(0.2);
  });
});
