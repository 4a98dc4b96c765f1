import { describe, expect, it } from 'vitest';
import { layoutTree } from './mindMapTree';
import { BoxPictures, connectors, LabelCache, LIGHT_PALETTE, paintMindMap, wrapLabel } from './mindMapPaint';

// Every character is 10 wide, so a line of 60 holds six.
const measure = (text: string) => [...text].length * 10;

describe('wrapLabel', () => {
  it.each([
    ['one line', 'Calm', ['Calm']],
    ['words wrap', 'Calm quiet clinics', ['Calm', 'quiet…']],
    ['two lines fit', 'Calm rooms', ['Calm', 'rooms']],
    ['a long word breaks between characters', 'Waitingrooms', ['Waitin', 'grooms']],
    ['a cut last line ends in an ellipsis', 'ab cd ef gh ij kl mn', ['ab cd', 'ef gh…']],
    ['spaces collapse', '  a   b  ', ['a b']],
    ['nothing', '   ', []],
  ])('%s', (_, text, lines) => {
    expect(wrapLabel(text, 60, measure)).toEqual(lines);
  });
});

/** A 2D context that records the labels it is asked to write. */
function recorder(width: number, height: number) {
  const written: string[] = [];
  const bars: number[] = [];
  const noop = () => undefined;
  const ctx = {
    canvas: { width, height },
    fillText: (text: string) => written.push(text),
    measureText: (text: string) => ({ width: measure(text) }),
    setTransform: noop,
    drawImage: noop,
    clearRect: noop,
    beginPath: noop,
    moveTo: noop,
    bezierCurveTo: noop,
    arcTo: noop,
    closePath: noop,
    fillRect: (_x: number, _y: number, width: number) => bars.push(width),
    fill: noop,
    stroke: noop,
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, written, bars };
}

describe('paintMindMap', () => {
  const tree = {
    id: 'root',
    text: 'Hub',
    children: [
      { id: 's', text: 'South', children: [] },
      { id: 'n', text: 'North', children: [] },
    ],
  };
  const placed = layoutTree(tree); // South 220 below the hub, North 220 above
  const paintAt = (x: number, y: number, scale: number, extra: { editingId?: string } = {}) => {
    const { ctx, written, bars } = recorder(400, 300);
    paintMindMap(ctx, {
      placed,
      lines: connectors(placed),
      view: { x, y, scale },
      width: 400,
      height: 300,
      pixelRatio: 2,
      palette: LIGHT_PALETTE,
      fontFamily: 'sans-serif',
      labels: new LabelCache(),
      boxes: new BoxPictures(),
      editingId: extra.editingId ?? null,
      draggingId: null,
    });
    return { labels: written.sort(), bars: bars.map((width) => Math.round(width * 10) / 10).sort((a, b) => a - b) };
  };

  it('writes the labels of the nodes in view only', () => {
    expect(paintAt(200, 150, 1).labels).toEqual(['Hub']);
    // Panned up by 170: South sits in the view, the hub's lower edge and shadow still show.
    expect(paintAt(200, -20, 1).labels).toEqual(['Hub', 'South']);
    expect(paintAt(200, -60, 1).labels).toEqual(['South']);
    expect(paintAt(200, 150, 0.5).labels).toEqual(['Hub', 'North', 'South']);
    expect(paintAt(200, 150, 0.5, { editingId: 'root' }).labels).toEqual(['North', 'South']);
    expect(paintAt(200, 2000, 1).labels).toEqual([]);
  });

  it('draws bars instead of letters too small to read', () => {
    const tiny = paintAt(200, 150, 0.15);
    expect(tiny.labels).toEqual([]);
    // One bar per label line, as wide as the line's text (30 or 50) at 0.15 × 2 device pixels.
    expect(tiny.bars).toEqual([9, 15, 15]);
  });
});
