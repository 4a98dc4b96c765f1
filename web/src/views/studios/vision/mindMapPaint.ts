/**
 * Paints the mind map's connectors and node boxes on one canvas the size of the visible area.
 * Only what falls inside the view is drawn: the connectors in one path, then every box as a copy
 * of one picture (drawn once per zoom) with its label, so a pan or zoom frame costs the nodes on
 * screen, not the size of the map, and no box is outlined or shadowed again. Labels are wrapped
 * once per text and kept.
 */
import { NODE_HEIGHT, NODE_WIDTH, type PlacedNode } from './mindMapTree';

export interface MapView {
  x: number;
  y: number;
  scale: number;
}

export interface MapPalette {
  edge: string;
  shadow: string;
  fill: string;
  stroke: string;
  rootFill: string;
  rootStroke: string;
  text: string;
}

// The interface's colours: slate borders and text, cyan for the central idea.
export const LIGHT_PALETTE: MapPalette = {
  edge: '#9ca3af',
  shadow: 'rgba(0, 0, 0, 0.1)',
  fill: '#ffffff',
  stroke: '#cbd5e1',
  rootFill: '#ecfeff',
  rootStroke: '#0891b2',
  text: '#0f172a',
};
export const DARK_PALETTE: MapPalette = {
  edge: '#9ca3af',
  shadow: 'rgba(0, 0, 0, 0.3)',
  fill: '#1e293b',
  stroke: '#64748b',
  rootFill: '#083344',
  rootStroke: '#0891b2',
  text: '#ffffff',
};

const RADIUS = 12;
const BORDER = 2;
const FONT_SIZE = 14;
const LINE_HEIGHT = 20;
/** The label's width inside the box's border and padding. */
export const LABEL_WIDTH = NODE_WIDTH - 2 * BORDER - 16;
/** Below this many device pixels a label is unreadable; a grey bar per line stands in for it. */
const SMALLEST_TEXT = 5;

export const labelFont = (family: string) => `600 ${FONT_SIZE}px ${family}`;

/**
 * Breaks a label into at most `maxLines` lines of `maxWidth`: words wrap, a word longer than a line
 * breaks between characters, and a cut last line ends in an ellipsis.
 */
export function wrapLabel(text: string, maxWidth: number, measure: (text: string) => number, maxLines = 2): string[] {
  const lines: string[] = [];
  let line = '';
  const pushLong = (word: string) => {
    for (const char of word) {
      if (line !== '' && measure(line + char) > maxWidth) {
        lines.push(line);
        line = '';
      }
      line += char;
    }
  };
  for (const word of text.split(/\s+/).filter((part) => part !== '')) {
    if (line === '') {
      if (measure(word) <= maxWidth) line = word;
      else pushLong(word);
    } else if (measure(`${line} ${word}`) <= maxWidth) {
      line = `${line} ${word}`;
    } else {
      lines.push(line);
      line = '';
      if (measure(word) <= maxWidth) line = word;
      else pushLong(word);
    }
  }
  if (line !== '') lines.push(line);
  if (lines.length <= maxLines) return lines;
  const kept = lines.slice(0, maxLines);
  let last = kept[maxLines - 1];
  while (last !== '' && measure(`${last}…`) > maxWidth) last = [...last].slice(0, -1).join('');
  kept[maxLines - 1] = `${last.trimEnd()}…`;
  return kept;
}

interface Label {
  lines: string[];
  widths: number[];
  /** From the middle of a line to its baseline, placed as a browser centres text in a line box. */
  baseline: number;
}

/** Wrapped labels by text, for one font. */
export class LabelCache {
  private readonly labels = new Map<string, Label>();
  private font = '';

  get(ctx: CanvasRenderingContext2D, font: string, text: string): Label {
    if (font !== this.font) {
      this.clear();
      this.font = font;
    }
    let label = this.labels.get(text);
    if (label === undefined) {
      const before = ctx.font;
      ctx.font = font;
      const measure = (part: string) => ctx.measureText(part).width;
      const lines = wrapLabel(text, LABEL_WIDTH, measure);
      label = { lines, widths: lines.map(measure), baseline: this.baseline(ctx) };
      this.labels.set(text, label);
      ctx.font = before;
    }
    return label;
  }

  clear() {
    this.labels.clear();
    this.shift = null;
  }

  private shift: number | null = null;
  private baseline(ctx: CanvasRenderingContext2D): number {
    if (this.shift === null) {
      const metrics = ctx.measureText('Mg');
      const ascent = metrics.fontBoundingBoxAscent ?? FONT_SIZE * 0.8;
      const descent = metrics.fontBoundingBoxDescent ?? FONT_SIZE * 0.2;
      this.shift = (ascent - descent) / 2;
    }
    return this.shift;
  }
}

/** Room around a box's picture for its shadow, in map units. */
const BOX_MARGIN = 8;

/**
 * The two box pictures (a node's, the central idea's) with border and shadow, at one device
 * scale: drawn again only when the zoom, the pixel ratio or the theme changes.
 */
export class BoxPictures {
  private key = '';
  private readonly plain = document.createElement('canvas');
  private readonly root = document.createElement('canvas');
  private ready = false;

  at(scale: number, palette: MapPalette): { plain: HTMLCanvasElement; root: HTMLCanvasElement } | null {
    const key = `${scale}|${palette.fill}`;
    if (key !== this.key) {
      this.key = key;
      this.ready = drawBox(this.plain, scale, palette.fill, palette.stroke, palette.shadow) && drawBox(this.root, scale, palette.rootFill, palette.rootStroke, palette.shadow);
    }
    return this.ready ? { plain: this.plain, root: this.root } : null;
  }
}

function drawBox(picture: HTMLCanvasElement, scale: number, fill: string, stroke: string, shadow: string): boolean {
  picture.width = Math.ceil((NODE_WIDTH + 2 * BOX_MARGIN) * scale);
  picture.height = Math.ceil((NODE_HEIGHT + 2 * BOX_MARGIN) * scale);
  const ctx = picture.getContext('2d');
  if (ctx === null) return false;
  ctx.setTransform(scale, 0, 0, scale, BOX_MARGIN * scale, BOX_MARGIN * scale);
  const outline = () => {
    ctx.beginPath();
    roundedBox(ctx, BORDER / 2, BORDER / 2, NODE_WIDTH - BORDER, NODE_HEIGHT - BORDER, RADIUS - BORDER / 2);
  };
  // A medium shadow: a wide soft one and a close one under it (shadows are in device pixels).
  ctx.fillStyle = fill;
  for (const [blur, drop] of [
    [6, 4],
    [4, 2],
  ]) {
    ctx.shadowColor = shadow;
    ctx.shadowBlur = blur * scale;
    ctx.shadowOffsetY = drop * scale;
    outline();
    ctx.fill();
  }
  ctx.shadowColor = 'transparent';
  outline();
  ctx.fill();
  ctx.lineWidth = BORDER;
  ctx.strokeStyle = stroke;
  ctx.stroke();
  return true;
}

/** The connectors of a layout as x1, y1, x2, y2 per child, computed once per layout. */
export function connectors(placed: readonly PlacedNode[]): Float64Array {
  const at = new Map<string, PlacedNode>();
  for (const entry of placed) at.set(entry.node.id, entry);
  const lines = new Float64Array(placed.length * 4);
  let count = 0;
  for (const entry of placed) {
    const parent = entry.parentId === null ? undefined : at.get(entry.parentId);
    if (parent === undefined) continue;
    lines.set([parent.x, parent.y, entry.x, entry.y], count * 4);
    count += 1;
  }
  return lines.subarray(0, count * 4);
}

/** The part of the map's plane on screen, in map units. */
export function visibleArea(view: MapView, width: number, height: number) {
  return { left: -view.x / view.scale, top: -view.y / view.scale, right: (width - view.x) / view.scale, bottom: (height - view.y) / view.scale };
}

function roundedBox(path: CanvasRenderingContext2D | Path2D, x: number, y: number, width: number, height: number, radius: number) {
  path.moveTo(x + radius, y);
  path.arcTo(x + width, y, x + width, y + height, radius);
  path.arcTo(x + width, y + height, x, y + height, radius);
  path.arcTo(x, y + height, x, y, radius);
  path.arcTo(x, y, x + width, y, radius);
  path.closePath();
}

export interface PaintInput {
  placed: readonly PlacedNode[];
  lines: Float64Array;
  view: MapView;
  /** The canvas's size in CSS pixels. */
  width: number;
  height: number;
  pixelRatio: number;
  palette: MapPalette;
  fontFamily: string;
  labels: LabelCache;
  boxes: BoxPictures;
  /** The node being edited: its text field shows the label instead. */
  editingId: string | null;
  /** The node being dragged, drawn faded. */
  draggingId: string | null;
}

export function paintMindMap(ctx: CanvasRenderingContext2D, input: PaintInput) {
  const { placed, lines, view, width, height, pixelRatio, palette, labels } = input;
  const halfWidth = NODE_WIDTH / 2;
  const halfHeight = NODE_HEIGHT / 2;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
  ctx.setTransform(pixelRatio * view.scale, 0, 0, pixelRatio * view.scale, pixelRatio * view.x, pixelRatio * view.y);
  const area = visibleArea(view, width, height);

  // Connectors: one path for every curve that can cross the view (a curve stays in the box of its ends).
  ctx.beginPath();
  for (let i = 0; i < lines.length; i += 4) {
    const x1 = lines[i];
    const y1 = lines[i + 1];
    const x2 = lines[i + 2];
    const y2 = lines[i + 3];
    if (Math.max(x1, x2) < area.left || Math.min(x1, x2) > area.right || Math.max(y1, y2) < area.top || Math.min(y1, y2) > area.bottom) continue;
    ctx.moveTo(x1, y1);
    ctx.bezierCurveTo(x1, y2, x2, y1, x2, y2);
  }
  ctx.strokeStyle = palette.edge;
  ctx.lineWidth = 3;
  ctx.stroke();

  const shown: PlacedNode[] = [];
  for (const entry of placed) {
    const reach = BOX_MARGIN;
    if (entry.x + halfWidth + reach < area.left || entry.x - halfWidth - reach > area.right || entry.y + halfHeight + reach < area.top || entry.y - halfHeight - reach > area.bottom) continue;
    shown.push(entry);
  }

  // Each box with its label in turn, so a box overlapping an earlier one covers it as elements
  // would. Every box is the same picture, drawn once per zoom and copied, in device pixels.
  const k = view.scale * pixelRatio;
  const pictures = input.boxes.at(k, palette);
  const font = labelFont(input.fontFamily);
  const readable = FONT_SIZE * k >= SMALLEST_TEXT;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  const deviceX = (x: number) => (view.x + x * view.scale) * pixelRatio;
  const deviceY = (y: number) => (view.y + y * view.scale) * pixelRatio;
  for (const entry of shown) {
    const isRoot = entry.parentId === null;
    const id = entry.node.id;
    const alpha = id === input.draggingId && !isRoot ? 0.4 : 1;
    ctx.globalAlpha = alpha;
    const picture = isRoot ? pictures?.root : pictures?.plain;
    if (picture !== undefined) ctx.drawImage(picture, Math.round(deviceX(entry.x - halfWidth - BOX_MARGIN)), Math.round(deviceY(entry.y - halfHeight - BOX_MARGIN)));
    if (id === input.editingId) continue;
    const label = labels.get(ctx, font, entry.node.text);
    const top = entry.y - ((label.lines.length - 1) * LINE_HEIGHT) / 2;
    ctx.font = `600 ${FONT_SIZE * k}px ${input.fontFamily}`;
    ctx.fillStyle = palette.text;
    if (!readable) ctx.globalAlpha = alpha * 0.35;
    label.lines.forEach((text, index) => {
      const middle = top + index * LINE_HEIGHT;
      if (readable) ctx.fillText(text, deviceX(entry.x), deviceY(middle + label.baseline));
      else ctx.fillRect(deviceX(entry.x - label.widths[index] / 2), deviceY(middle - 4), label.widths[index] * k, 8 * k);
    });
  }
  ctx.globalAlpha = 1;
}
