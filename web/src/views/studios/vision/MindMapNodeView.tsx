/**
 * One mind map node: a 180 × 50 box centred on its place, edited in place on double-click, with
 * hover buttons to add a child or remove the branch, and draggable onto another node to move its
 * branch there. Memoised so a change elsewhere in a large map does not redraw it.
 */
import { memo, useEffect, useRef, useState, type DragEvent, type KeyboardEvent } from 'react';
import type { MindMapNode } from '../../../core/types/idea';
import { NODE_HEIGHT, NODE_WIDTH } from './mindMapTree';

export const DRAG_TYPE = 'application/mindmap-node';

export type EditEnd = 'blur' | 'sibling' | 'child' | 'cancel';

export interface NodeActions {
  startEdit: (id: string) => void;
  /** Ends editing; `text` is the trimmed edit text, applied when non-empty and different. */
  endEdit: (id: string, text: string, how: EditEnd) => void;
  addChild: (id: string) => void;
  remove: (id: string) => void;
  dragOver: (id: string | null) => void;
  drop: (draggedId: string, targetId: string) => void;
}

export interface MindMapNodeViewProps {
  node: MindMapNode;
  x: number;
  y: number;
  isRoot: boolean;
  isLocked: boolean;
  isEditing: boolean;
  isDropTarget: boolean;
  actions: NodeActions;
}

function NodeEditor({ node, isRoot, actions }: { node: MindMapNode; isRoot: boolean; actions: NodeActions }) {
  const [text, setText] = useState(node.text);
  const field = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);
  const finish = (how: EditEnd) => {
    if (done.current) return;
    done.current = true;
    actions.endEdit(node.id, text.trim(), how);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      finish(event.ctrlKey || event.metaKey ? 'child' : isRoot ? 'blur' : 'sibling');
    } else if (event.key === 'Tab') {
      event.preventDefault();
      finish('child');
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      finish('cancel');
    }
  };
  return (
    <input
      ref={field}
      aria-label="Node text"
      value={text}
      onChange={(event) => setText(event.target.value)}
      onBlur={() => finish('blur')}
      onKeyDown={onKeyDown}
      onMouseDown={(event) => event.stopPropagation()}
      className="h-full w-full rounded-lg bg-transparent px-2 text-center text-sm font-semibold text-slate-900 outline-none dark:text-white"
    />
  );
}

function NodeView({ node, x, y, isRoot, isLocked, isEditing, isDropTarget, actions }: MindMapNodeViewProps) {
  const [dragging, setDragging] = useState(false);
  const movable = !isLocked && !isRoot && !isEditing;
  const onDragOver = (event: DragEvent) => {
    if (isLocked || !event.dataTransfer.types.includes(DRAG_TYPE)) return;
    event.preventDefault();
    actions.dragOver(node.id);
  };
  const onDrop = (event: DragEvent) => {
    if (isLocked) return;
    event.preventDefault();
    const dragged = event.dataTransfer.getData(DRAG_TYPE);
    actions.dragOver(null);
    if (dragged !== '') actions.drop(dragged, node.id);
  };
  const button = 'absolute -top-3 flex h-6 w-6 items-center justify-center rounded-full text-sm font-bold text-white opacity-0 shadow group-hover:opacity-100 focus:opacity-100';
  return (
    <div
      data-node-id={node.id}
      role="treeitem"
      aria-label={node.text}
      aria-selected={isEditing}
      draggable={movable}
      onDragStart={(event) => {
        event.dataTransfer.setData(DRAG_TYPE, node.id);
        event.dataTransfer.effectAllowed = 'move';
        setDragging(true);
      }}
      onDragEnd={() => {
        setDragging(false);
        actions.dragOver(null);
      }}
      onDragOver={onDragOver}
      onDragLeave={() => actions.dragOver(null)}
      onDrop={onDrop}
      onDoubleClick={(event) => {
        event.stopPropagation();
        if (!isLocked) actions.startEdit(node.id);
      }}
      onMouseDown={(event) => event.stopPropagation()}
      style={{ transform: `translate(${x - NODE_WIDTH / 2}px, ${y - NODE_HEIGHT / 2}px)`, width: NODE_WIDTH, height: NODE_HEIGHT, contain: 'layout style' }}
      className={`group absolute top-0 left-0 flex items-center justify-center rounded-xl border-2 shadow-md select-none ${
        isRoot ? 'border-cyan-600 bg-cyan-50 dark:bg-cyan-950' : 'border-slate-300 bg-white dark:border-slate-500 dark:bg-slate-800'
      } ${isDropTarget ? 'ring-4 ring-amber-400' : ''} ${dragging ? 'opacity-40' : ''} ${movable ? 'cursor-grab' : ''}`}
    >
      {isEditing ? (
        <NodeEditor node={node} isRoot={isRoot} actions={actions} />
      ) : (
        <span className="line-clamp-2 px-2 text-center text-sm font-semibold break-words text-slate-900 dark:text-white">{node.text}</span>
      )}
      {!isLocked && !isEditing && (
        <>
          <button type="button" title="Add child node (Tab)" aria-label={`Add child to ${node.text}`} onClick={() => actions.addChild(node.id)} className={`${button} -right-3 bg-cyan-600`}>
            +
          </button>
          {!isRoot && (
            <button type="button" title="Remove node" aria-label={`Remove ${node.text}`} onClick={() => actions.remove(node.id)} className={`${button} -left-3 bg-rose-600`}>
              ×
            </button>
          )}
        </>
      )}
    </div>
  );
}

export const MindMapNodeView = memo(NodeView);
