/**
 * The radial mind map: a canvas that pans with the main mouse button, zooms with the buttons or
 * Ctrl/Cmd+wheel, and goes full screen. Nodes are edited in place and dragged onto one another
 * to move whole branches. Every edit hands the whole new tree to `onChange`.
 *
 * The connectors and boxes are painted on a canvas the size of the view, so a pan or zoom frame
 * repaints only what is on screen. Over it, a layer holds one clear element per node for the
 * pointer, the keyboard and assistive technology; pan and zoom change only that layer's
 * transform, and the map places each element itself, so neither a pan nor a branch move renders
 * the nodes whose text and state are unchanged.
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
  NODE_HEIGHT,
  NODE_WIDTH,
  removeNode,
  ROOT_ID,
  setText,
  wheelScale,
} from './mindMapTree';
import { connectors } from './mindMapPaint';
import { NodeMarks } from './nodeMarks';
import { useMapPainter } from './useMapPainter';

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

/** A pan or zoom eased over this long by the buttons; the wheel and dragging follow at once. */
const EASE_MS = 100;

export function MindMap({ rootNode, onChange, isLocked }: MindMapProps) {
  // Elements kept in state: full screen mounts them anew, and what listens to them must follow.
  const [canvas, setCanvas] = useState<HTMLDivElement | null>(null);
  const [paper, setPaper] = useState<HTMLCanvasElement | null>(null);
  const layer = useRef<HTMLDivElement>(null);
  const view = useRef<View>({ x: 0, y: 0, scale: 1 });
  const easing = useRef<{ target: View; frame: number } | null>(null);
  const pan = useRef<{ active: boolean; x: number; y: number }>({ active: false, x: 0, y: 0 });
  const [scaleShown, setScaleShown] = useState(1);
  const [editingId, setEditingId] = useState<string | null>(() => (!isLocked && startsBlank(rootNode.text) ? ROOT_ID : null));
  const [draggingId, setDraggingId] = useState<string | null>(null);
  const [marks] = useState(() => new NodeMarks());
  const [fullScreen, setFullScreen] = useState(false);
  const [windowHeight, setWindowHeight] = useState(() => window.innerHeight);

  // The latest tree and callback, read by the stable node actions below.
  const tree = useRef(rootNode);
  tree.current = rootNode;
  const change = useRef(onChange);
  change.current = onChange;

  // The layout and its connectors, computed once per change of the tree.
  const scene = useMemo(() => {
    const placed = layoutTree(rootNode);
    return { placed, lines: connectors(placed), at: new Map(placed.map((entry) => [entry.node.id, entry])) };
  }, [rootNode]);
  const painted = useRef({ scene, editingId, draggingId });
  painted.current = { scene, editingId, draggingId };
  const { paint, paintNow } = useMapPainter(paper, () => ({ ...painted.current.scene, view: view.current, editingId: painted.current.editingId, draggingId: painted.current.draggingId }));

  // Each node's element by id, with the place its transform was last written for.
  const elements = useRef(new Map<string, { element: HTMLDivElement; x: number; y: number }>());
  const placeElement = useCallback((id: string, element: HTMLDivElement, x: number, y: number) => {
    element.style.transform = `translate(${x - NODE_WIDTH / 2}px, ${y - NODE_HEIGHT / 2}px)`;
    elements.current.set(id, { element, x, y });
  }, []);
  useLayoutEffect(() => {
    for (const entry of scene.placed) {
      const known = elements.current.get(entry.node.id);
      if (known !== undefined && (known.x !== entry.x || known.y !== entry.y)) placeElement(entry.node.id, known.element, entry.x, entry.y);
    }
    paint();
  }, [scene, paint, placeElement]);
  useLayoutEffect(paint, [paint, editingId, draggingId]);

  const apply = useCallback(() => {
    const element = layer.current;
    if (element === null) return;
    const { x, y, scale } = view.current;
    element.style.transform = `translate(${x}px, ${y}px) scale(${scale})`;
  }, []);
  /** Ends an eased move where it was heading, so what comes next starts from there. */
  const stopEasing = useCallback(() => {
    if (easing.current === null) return;
    cancelAnimationFrame(easing.current.frame);
    view.current = easing.current.target;
    easing.current = null;
    apply();
  }, [apply]);
  /** Moves the view at once, painting in the next frame. */
  const jump = useCallback(() => {
    apply();
    paint();
  }, [apply, paint]);
  /** Moves the view to `target` over a short ease-out, the layer and the canvas together. */
  const easeTo = useCallback(
    (target: View) => {
      stopEasing();
      const from = { ...view.current };
      let started: number | null = null;
      const step = (now: number) => {
        started ??= now;
        const t = Math.min(1, (now - started) / EASE_MS);
        const k = 1 - (1 - t) * (1 - t);
        view.current = { x: from.x + (target.x - from.x) * k, y: from.y + (target.y - from.y) * k, scale: from.scale + (target.scale - from.scale) * k };
        apply();
        paintNow();
        if (t < 1 && easing.current !== null) easing.current.frame = requestAnimationFrame(step);
        else easing.current = null;
      };
      easing.current = { target, frame: requestAnimationFrame(step) };
    },
    [apply, paintNow, stopEasing],
  );
  useEffect(() => stopEasing, [stopEasing]);

  const setScale = useCallback(
    (change: (scale: number) => number) => {
      stopEasing();
      const target = { ...view.current, scale: clampScale(change(view.current.scale)) };
      setScaleShown(target.scale);
      easeTo(target);
    },
    [easeTo, stopEasing],
  );

  const centred = useCallback((): View | null => (canvas === null ? null : { x: canvas.clientWidth / 2, y: canvas.clientHeight / 2, scale: 1 }), [canvas]);
  const center = useCallback(() => {
    const target = centred();
    if (target === null) return;
    setScaleShown(1);
    easeTo(target);
  }, [centred, easeTo]);

  const height = fullScreen ? windowHeight - 240 : 600;
  // Opening or resizing the map shows its centre at once.
  const recentre = useCallback(() => {
    const target = centred();
    if (target === null) return;
    stopEasing();
    view.current = target;
    setScaleShown(1);
    jump();
  }, [centred, jump, stopEasing]);
  useLayoutEffect(recentre, [recentre, fullScreen, height]);
  useEffect(() => {
    const onResize = () => {
      setWindowHeight(window.innerHeight);
      recentre();
    };
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, [recentre]);

  // React's wheel handler is passive; a native one may stop the page from scrolling while zooming.
  useEffect(() => {
    const element = canvas;
    if (element === null) return;
    const onWheel = (event: WheelEvent) => {
      if (!(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      stopEasing();
      view.current.scale = wheelScale(view.current.scale, event.deltaY);
      setScaleShown(view.current.scale);
      jump();
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [canvas, jump, stopEasing]);

  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0 || editingId !== null) return;
    stopEasing();
    pan.current = { active: true, x: event.clientX, y: event.clientY };
    // Nodes passing under the pointer while panning need no hover state.
    if (layer.current !== null) layer.current.style.pointerEvents = 'none';
  };
  const onMouseMove = (event: MouseEvent) => {
    if (!pan.current.active) return;
    view.current.x += event.clientX - pan.current.x;
    view.current.y += event.clientY - pan.current.y;
    pan.current.x = event.clientX;
    pan.current.y = event.clientY;
    jump();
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
      dragOver: (id) => marks.set('dropTarget', id),
      drop: (draggedId, targetId) => commit(moveNode(tree.current, draggedId, targetId)),
      activate: (id, on, by) => {
        const mark = by === 'pointer' ? 'hovered' : 'focused';
        if (on) marks.set(mark, id);
        else marks.set(mark, null, id);
      },
      dragging: (id) => setDraggingId(id),
      place: (id, element) => {
        if (element === null) {
          elements.current.delete(id);
          return;
        }
        const entry = painted.current.scene.at.get(id);
        if (entry !== undefined) placeElement(id, element, entry.x, entry.y);
      },
    };
  }, [marks, placeElement]);

  // The node elements change with the layout or the node edited, not with the zoom readout or hover.
  const nodes = useMemo(
    () =>
      scene.placed.map((entry) => (
        <MindMapNodeView
          key={entry.node.id}
          node={entry.node}
          isRoot={entry.parentId === null}
          isLocked={isLocked}
          isEditing={editingId === entry.node.id}
          marks={marks}
          actions={actions}
        />
      )),
    [scene, isLocked, editingId, marks, actions],
  );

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
        <button type="button" title="Zoom In" aria-label="Zoom In" className={tool} onClick={() => setScale((scale) => scale + 0.2)}>
          +
        </button>
        <button type="button" title="Zoom Out" aria-label="Zoom Out" className={tool} onClick={() => setScale((scale) => scale - 0.2)}>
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
        ref={setCanvas}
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
        <canvas ref={setPaper} aria-hidden="true" className="pointer-events-none absolute inset-0 h-full w-full" />
        <div ref={layer} data-testid="mind-map-layer" className="absolute top-0 left-0 origin-top-left will-change-transform">
          {nodes}
        </div>
      </div>
    </FullScreenPanel>
  );
}
