/**
 * The mind map's tree operations and radial layout. Every change returns a new tree (unchanged
 * branches are shared, so a change costs the depth of the node, not the size of the tree) and
 * leaves the given one untouched; a change that does not apply returns the same tree.
 */
import type { MindMapNode } from '../../../core/types/idea';
import { randomId } from '../../../core/utils/randomId';

export const ROOT_ID = 'root';
export const NODE_WIDTH = 180;
export const NODE_HEIGHT = 50;
const RING = 220;
const RING_GAP = 50;
const CHILD_SHARE = 0.8;

export const newNode = (text: string): MindMapNode => ({ id: randomId(), text, children: [] });
export const emptyTree = (text = 'Central Idea'): MindMapNode => ({ id: ROOT_ID, text, children: [] });

/** The ids from the root down to the node, or null when it is not in the tree. */
export function pathTo(tree: MindMapNode, id: string): string[] | null {
  if (tree.id === id) return [tree.id];
  for (const child of tree.children) {
    const below = pathTo(child, id);
    if (below !== null) return [tree.id, ...below];
  }
  return null;
}

/** Rebuilds the nodes along the path to `id`, applying `change` to that node's copy. */
function rewrite(tree: MindMapNode, id: string, change: (node: MindMapNode) => MindMapNode): MindMapNode {
  if (tree.id === id) return change(tree);
  let changed = false;
  const children = tree.children.map((child) => {
    const next = rewrite(child, id, change);
    if (next !== child) changed = true;
    return next;
  });
  return changed ? { ...tree, children } : tree;
}

export function setText(tree: MindMapNode, id: string, text: string): MindMapNode {
  return rewrite(tree, id, (node) => ({ ...node, text }));
}

export function addChild(tree: MindMapNode, parentId: string, child: MindMapNode): MindMapNode {
  return rewrite(tree, parentId, (node) => ({ ...node, children: [...node.children, child] }));
}

/** Adds `sibling` right after the node; the root has no siblings. */
export function addSiblingAfter(tree: MindMapNode, id: string, sibling: MindMapNode): MindMapNode {
  const path = pathTo(tree, id);
  if (path === null || path.length < 2) return tree;
  return rewrite(tree, path[path.length - 2], (parent) => {
    const at = parent.children.findIndex((child) => child.id === id);
    return { ...parent, children: [...parent.children.slice(0, at + 1), sibling, ...parent.children.slice(at + 1)] };
  });
}

export function findNode(tree: MindMapNode, id: string): MindMapNode | null {
  if (tree.id === id) return tree;
  for (const child of tree.children) {
    const found = findNode(child, id);
    if (found !== null) return found;
  }
  return null;
}

/** Removes the node with its whole branch; the root stays. */
export function removeNode(tree: MindMapNode, id: string): MindMapNode {
  const path = pathTo(tree, id);
  if (path === null || path.length < 2) return tree;
  return rewrite(tree, path[path.length - 2], (parent) => ({ ...parent, children: parent.children.filter((child) => child.id !== id) }));
}

/**
 * Moves the node with its branch to the end of the target's children. Refused (same tree back)
 * for the root, for the node itself, its ancestors (which would cut the branch off the tree)
 * and its descendants (which would make a cycle).
 */
export function moveNode(tree: MindMapNode, draggedId: string, targetId: string): MindMapNode {
  if (draggedId === ROOT_ID) return tree;
  const draggedPath = pathTo(tree, draggedId);
  const targetPath = pathTo(tree, targetId);
  if (draggedPath === null || targetPath === null) return tree;
  if (draggedPath.includes(targetId) || targetPath.includes(draggedId)) return tree;
  const dragged = findNode(tree, draggedId);
  if (dragged === null) return tree;
  return addChild(removeNode(tree, draggedId), targetId, dragged);
}

export interface PlacedNode {
  node: MindMapNode;
  parentId: string | null;
  x: number;
  y: number;
  depth: number;
}

/** Places every node: the root at the centre, each ring further out, children sharing their parent's wedge. */
export function layoutTree(tree: MindMapNode): PlacedNode[] {
  const placed: PlacedNode[] = [{ node: tree, parentId: null, x: 0, y: 0, depth: 0 }];
  const visit = (node: MindMapNode, depth: number, angle: number, wedge: number) => {
    const count = node.children.length;
    if (count === 0) return;
    const isRoot = depth === 0;
    const share = isRoot ? wedge : wedge * CHILD_SHARE;
    const size = share / count;
    const first = isRoot ? 0 : angle - share / 2;
    node.children.forEach((child, index) => {
      const start = first + index * size;
      const childAngle = start + size / 2;
      const childDepth = depth + 1;
      const distance = childDepth * RING + (childDepth > 1 ? RING_GAP : 0);
      placed.push({ node: child, parentId: node.id, x: distance * Math.cos(childAngle), y: distance * Math.sin(childAngle), depth: childDepth });
      visit(child, childDepth, childAngle, size);
    });
  };
  visit(tree, 0, 0, 2 * Math.PI);
  return placed;
}

export const SCALE_MIN = 0.2;
export const SCALE_MAX = 2;
export const clampScale = (scale: number) => Math.min(SCALE_MAX, Math.max(SCALE_MIN, Math.round(scale * 1000) / 1000));
/** Ctrl/Cmd+wheel zoom: the scale changes by -0.001 per unit of vertical wheel movement. */
export const wheelScale = (scale: number, deltaY: number) => clampScale(scale - 0.001 * deltaY);
