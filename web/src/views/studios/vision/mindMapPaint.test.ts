import { describe, expect, it } from 'vitest';
import { layoutTree } from './mindMapTree';
import { connectors, LabelCache, LIGHT_PALETTE, paintMindMap, wrapLabel } from './mindMapPaint';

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
  const noop = () => undefined;
  const ctx = {
    canvas: { width, height },
    fillText: (text: string) => written.push(text),
    measureText: (text: string) => ({ width: measure(text) }),
    setTransform: noop,
    clearRect: noop,
    beginPath: noop,
    moveTo: noop,
    bezierCurveTo: noop,
    arcTo: noop,
    closePath: noop,
    rect: noop,
    fill: noop,
    stroke: noop,
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, written };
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
    const { ctx, written } = recorder(400, 300);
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
      editingId: extra.editingId ?? null,
      draggingId: null,
    });
    return written;
  };

  it('writes the labels of the nodes in view only', () => {
    expect(paintAt(200, 150, 1).sort()).toEqual(['Hub']);
    // Panned up by 170: South sits in the view, the hub's lower edge and shadow still show.
    expect(paintAt(200, -20, 1).sort()).toEqual(['Hub', 'South']);
    expect(paintAt(200, -60, 1).sort()).toEqual(['South']);
    expect(paintAt(200, 150, 0.5).sort()).toEqual(['Hub', 'North', 'South']);
    expect(paintAt(200, 150, 0.5, { editingId: 'root' }).sort()).toEqual(['North', 'South']);
    expect(paintAt(200, 2000, 1)).toEqual([]);
  });

  it('draws bars instead of letters too small to read', () => {
    expect(paintAt(200, 150, 0.15)).toEqual([]);
  });
});
