/**
 * The radial mind map: a canvas that pans with the main mouse button, zooms with the buttons or
 * Ctrl/Cmd+wheel, and goes full screen. Nodes are edited in place and dragged onto one another
 * to move whole branches. Every edit hands the whole new tree to `onChange`.
 *
 * Pan and zoom change only the transform of one layer, written straight to the element, so a
 * map of a thousand nodes moves without React redrawing a single node.
 */
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import type { MindMapNode } from '../../../core/types/idea';
import { FullScreenPanel, FullScreenToggle } from '../../workspace/room/FullScreenPanel';
import { MindMapNodeView, type EditEnd, type NodeActions } from './MindMapNodeView';
import {
  addChild,
  addSiblingAfter,
  clampScale,
  emptyTree,
  findNode,
  layoutTree,
  moveNode,
  newNode,
  removeNode,
  ROOT_ID,
  setText,
  wheelScale,
} from './mindMapTree';

export interface MindMapProps {
  rootNode: MindMapNode;
  onChange: (tree: MindMapNode) => void;
  isLocked: boolean;
}

interface View {
  x: number;
  y: number;
  scale: number;
}

const startsBlank = (text: string) => text === 'Central Idea' || text.trim() === '';

function Edges({ placed }: { placed: ReturnType<typeof layoutTree> }) {
  const at = new Map(placed.map((entry) => [entry.node.id, entry]));
  let d = '';
  for (const entry of placed) {
    const parent = entry.parentId === null ? undefined : at.get(entry.parentId);
    if (parent === undefined) continue;
    d += `M${parent.x},${parent.y}C${parent.x},${entry.y} ${entry.x},${parent.y} ${entry.x},${entry.y}`;
  }
  return (
    <svg className="pointer-events-none absolute top-0 left-0 overflow-visible" width="1" height="1" aria-hidden="true">
      <path d={d} fill="none" stroke="#9ca3af" strokeWidth={3} />
    </svg>
  );
}

export function MindMap({ rootNode, onChange, isLocked }: MindMapProps) {
  const canvas = useRef<HTMLDivElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const view = useRef<View>({ x: 0, y: 0, scale: 1 });
  const pan = useRef<{ active: boolean; x: number; y: number }>({ active: false, x: 0, y: 0 });
  const [scaleShown, setScaleShown] = useState(1);
  const [editingId, setEditingId] = useState<string | null>(() => (!isLocked && startsBlank(rootNode.text) ? ROOT_ID : null));
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const [fullScreen, setFullScreen] = useState(false);
  const [windowHeight, setWindowHeight] = useState(() => window.innerHeight);

  // The latest tree and callback, read by the stable node actions below.
  const tree = useRef(rootNode);
  tree.current = rootNode;
  const change = useRef(onChange);
  change.current = onChange;

  const apply = useCallback((eased: boolean) => {
    const element = layer.current;
    if (element === null) return;
    const { x, y, scale } = view.current;
    element.style.transition = eased ? 'transform 0.1s ease-out' : 'none';
    element.style.transform = `translate(${x}px, ${y}px) scale(${scale})`;
  }, []);

  const setScale = useCallback(
    (scale: number) => {
      view.current.scale = clampScale(scale);
      setScaleShown(view.current.scale);
      apply(true);
    },
    [apply],
  );

  const center = useCallback(() => {
    const element = canvas.current;
    if (element === null) return;
    view.current = { x: element.clientWidth / 2, y: element.clientHeight / 2, scale: 1 };
    setScaleShown(1);
    apply(true);
  }, [apply]);

  const height = fullScreen ? windowHeight - 240 : 600;
  useLayoutEffect(center, [center, fullScreen, height]);
  useEffect(() => {
    const onResize = () => {
      setWindowHeight(window.innerHeight);
      center();
    };
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, [center]);

  // React's wheel handler is passive; a native one may stop the page from scrolling while zooming.
  useEffect(() => {
    const element = canvas.current;
    if (element === null) return;
    const onWheel = (event: WheelEvent) => {
      if (!(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      view.current.scale = wheelScale(view.current.scale, event.deltaY);
      setScaleShown(view.current.scale);
      apply(false);
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [apply]);

  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0 || editingId !== null) return;
    pan.current = { active: true, x: event.clientX, y: event.clientY };
    // Nodes passing under the pointer while panning need no hover styles.
    if (layer.current !== null) layer.current.style.pointerEvents = 'none';
  };
  const onMouseMove = (event: MouseEvent) => {
    if (!pan.current.active) return;
    view.current.x += event.clientX - pan.current.x;
    view.current.y += event.clientY - pan.current.y;
    pan.current.x = event.clientX;
    pan.current.y = event.clientY;
    apply(false);
  };
  const endPan = () => {
    pan.current.active = false;
    if (layer.current !== null) layer.current.style.pointerEvents = '';
  };

  const actions = useMemo<NodeActions>(() => {
    const commit = (next: MindMapNode) => {
      if (next !== tree.current) change.current(next);
    };
    return {
      startEdit: (id) => setEditingId(id),
      endEdit: (id: string, text: string, how: EditEnd) => {
        setEditingId(null);
        if (how === 'cancel') return;
        const current = findNode(tree.current, id);
        let next = current !== null && text !== '' && text !== current.text ? setText(tree.current, id, text) : tree.current;
        if (how === 'child' || (how === 'sibling' && id !== ROOT_ID)) {
          const added = newNode(how === 'child' ? 'New Idea' : 'New Sibling');
          next = how === 'child' ? addChild(next, id, added) : addSiblingAfter(next, id, added);
          // A node added from the keyboard is edited next, so a map can be typed out.
          setEditingId(added.id);
        }
        commit(next);
      },
      addChild: (id) => commit(addChild(tree.current, id, newNode('New Idea'))),
      remove: (id) => commit(removeNode(tree.current, id)),
      dragOver: (id) => setDropTarget((current) => (current === id ? current : id)),
      drop: (draggedId, targetId) => commit(moveNode(tree.current, draggedId, targetId)),
    };
  }, []);

  const placed = useMemo(() => layoutTree(rootNode), [rootNode]);

  const clear = () => {
    if (window.confirm('Are you sure you want to clear the entire mind map?')) onChange(emptyTree());
  };

  const tool = 'rounded-lg border border-slate-300 px-3 py-1 text-sm font-semibold text-slate-700 hover:bg-slate-100 dark:border-slate-600 dark:text-slate-200 dark:hover:bg-slate-700';
  return (
    <FullScreenPanel fullScreen={fullScreen} onExit={() => setFullScreen(false)} label="Mind Map">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-xl font-bold text-slate-900 dark:text-white">Mind Map</h2>
        <FullScreenToggle fullScreen={fullScreen} onToggle={() => setFullScreen((on) => !on)} />
      </div>
      <p className="mt-1 text-sm text-slate-600 dark:text-slate-300">Double-click to edit. Drag to rearrange. Use Ctrl/Cmd+Scroll to zoom, and left-click the background to pan.</p>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        <button type="button" title="Zoom In" aria-label="Zoom In" className={tool} onClick={() => setScale(view.current.scale + 0.2)}>
          +
        </button>
        <button type="button" title="Zoom Out" aria-label="Zoom Out" className={tool} onClick={() => setScale(view.current.scale - 0.2)}>
          -
        </button>
        <button type="button" title="Reset View" className={tool} onClick={center}>
          Center
        </button>
        {!isLocked && (
          <button type="button" title="Clear Canvas" className={tool} onClick={clear}>
            Clear
          </button>
        )}
        <span data-testid="mind-map-scale" className="text-xs text-slate-500 dark:text-slate-400">{`${Math.round(scaleShown * 100)}%`}</span>
      </div>
      <div
        ref={canvas}
        data-testid="mind-map-canvas"
        role="tree"
        aria-label="Mind map"
        style={{ height }}
        onMouseDown={onMouseDown}
        onMouseMove={onMouseMove}
        onMouseUp={endPan}
        onMouseLeave={endPan}
        className="relative mt-3 cursor-move overflow-hidden rounded-xl border border-slate-200 bg-slate-50 dark:border-slate-700 dark:bg-slate-900"
      >
        <div ref={layer} data-testid="mind-map-layer" className="absolute top-0 left-0 origin-top-left will-change-transform">
          <Edges placed={placed} />
          {placed.map((entry) => (
            <MindMapNodeView
              key={entry.node.id}
              node={entry.node}
              x={entry.x}
              y={entry.y}
              isRoot={entry.parentId === null}
              isLocked={isLocked}
              isEditing={editingId === entry.node.id}
              isDropTarget={dropTarget === entry.node.id}
              actions={actions}
            />
          ))}
        </div>
      </div>
    </FullScreenPanel>
  );
}
