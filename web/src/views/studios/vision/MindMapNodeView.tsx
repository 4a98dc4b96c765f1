/**
 * One mind map node's element: a clear 180 × 50 box over the node the canvas paints, which a
 * pointer, the keyboard and assistive technology reach. It is edited in place on double-click
 * (or Enter), shows buttons to add a child or remove the branch while hovered or focused, and is
 * dragged onto another node to move its branch there. The map places it (by its transform), so
 * its props stay the same when the layout moves it and a change elsewhere does not render it.
 */
import { memo, useCallback, useEffect, useRef, useState, type DragEvent, type FocusEvent, type KeyboardEvent } from 'react';
import type { MindMapNode } from '../../../core/types/idea';
import { NODE_HEIGHT, NODE_WIDTH } from './mindMapTree';
import { useNodeMarks, type NodeMarks } from './nodeMarks';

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
  /** The pointer entered or left the node, or focus came in or went out; its buttons show meanwhile. */
  activate: (id: string, on: boolean, by: 'pointer' | 'focus') => void;
  dragging: (id: string | null) => void;
  /** Hands the element to the map, which places it; null when it goes. */
  place: (id: string, element: HTMLDivElement | null) => void;
}

export interface MindMapNodeViewProps {
  node: MindMapNode;
  isRoot: boolean;
  isLocked: boolean;
  isEditing: boolean;
  marks: NodeMarks;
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

/**
 * The browser's drag image is a picture of the dragged element, which is clear here: a box that
 * looks like the painted node stands in for it, off screen for the moment the picture is taken.
 */
function setDragPicture(event: DragEvent, text: string) {
  if (typeof event.dataTransfer.setDragImage !== 'function') return;
  const picture = document.createElement('div');
  picture.textContent = text;
  picture.className =
    'fixed -top-96 left-0 flex items-center justify-center rounded-xl border-2 border-slate-300 bg-white px-2 text-center text-sm font-semibold text-slate-900 dark:border-slate-500 dark:bg-slate-800 dark:text-white';
  Object.assign(picture.style, { width: `${NODE_WIDTH}px`, height: `${NODE_HEIGHT}px`, overflow: 'hidden' });
  document.body.appendChild(picture);
  event.dataTransfer.setDragImage(picture, NODE_WIDTH / 2, NODE_HEIGHT / 2);
  setTimeout(() => picture.remove(), 0);
}

function NodeView({ node, isRoot, isLocked, isEditing, marks, actions }: MindMapNodeViewProps) {
  const movable = !isLocked && !isRoot && !isEditing;
  const { id } = node;
  const { isActive, isDropTarget } = useNodeMarks(marks, id);
  const pressed = useRef(false);
  const place = useCallback((element: HTMLDivElement | null) => actions.place(id, element), [actions, id]);
  const onDragOver = (event: DragEvent) => {
    if (isLocked || !event.dataTransfer.types.includes(DRAG_TYPE)) return;
    event.preventDefault();
    actions.dragOver(id);
  };
  const onDrop = (event: DragEvent) => {
    if (isLocked) return;
    event.preventDefault();
    const dragged = event.dataTransfer.getData(DRAG_TYPE);
    actions.dragOver(null);
    if (dragged !== '') actions.drop(dragged, id);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || isLocked || isEditing) return;
    if (event.key === 'Enter' || event.key === 'F2') {
      event.preventDefault();
      actions.startEdit(id);
    }
  };
  const onBlur = (event: FocusEvent) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) actions.activate(id, false, 'focus');
  };
  const button = 'absolute -top-3 flex h-6 w-6 items-center justify-center rounded-full text-sm font-bold text-white shadow';
  return (
    <div
      ref={place}
      data-node-id={id}
      role="treeitem"
      aria-label={node.text}
      aria-selected={isEditing}
      tabIndex={0}
      draggable={movable}
      onDragStart={(event) => {
        event.dataTransfer.setData(DRAG_TYPE, id);
        event.dataTransfer.effectAllowed = 'move';
        setDragPicture(event, node.text);
        actions.dragging(id);
      }}
      onDragEnd={() => {
        actions.dragging(null);
        actions.dragOver(null);
      }}
      onDragOver={onDragOver}
      onDragLeave={() => actions.dragOver(null)}
      onDrop={onDrop}
      onDoubleClick={(event) => {
        event.stopPropagation();
        if (!isLocked) actions.startEdit(id);
      }}
      onKeyDown={onKeyDown}
      onMouseDown={(event) => {
        event.stopPropagation();
        pressed.current = true;
      }}
      onMouseUp={() => (pressed.current = false)}
      onMouseEnter={() => actions.activate(id, true, 'pointer')}
      onMouseLeave={() => actions.activate(id, false, 'pointer')}
      onFocus={() => {
        // Focus from the keyboard shows the buttons; a node clicked or dragged keeps them to hover.
        if (!pressed.current) actions.activate(id, true, 'focus');
        pressed.current = false;
      }}
      onBlur={onBlur}
      style={{ width: NODE_WIDTH, height: NODE_HEIGHT }}
      className={`absolute top-0 left-0 flex items-center justify-center rounded-xl outline-none select-none focus-visible:ring-2 focus-visible:ring-cyan-500 ${
        isDropTarget ? 'ring-4 ring-amber-400' : ''
      } ${movable ? 'cursor-grab' : ''}`}
    >
      {isEditing && <NodeEditor node={node} isRoot={isRoot} actions={actions} />}
      {isActive && !isLocked && !isEditing && (
        <>
          <button type="button" title="Add child node (Tab)" aria-label={`Add child to ${node.text}`} onClick={() => actions.addChild(id)} className={`${button} -right-3 bg-cyan-600 hover:bg-cyan-700`}>
            +
          </button>
          {!isRoot && (
            <button type="button" title="Remove node" aria-label={`Remove ${node.text}`} onClick={() => actions.remove(id)} className={`${button} -left-3 bg-rose-600 hover:bg-rose-700`}>
              ×
            </button>
          )}
        </>
      )}
    </div>
  );
}

export const MindMapNodeView = memo(NodeView);
