import { jsPDF } from 'jspdf';
import { describe, expect, it } from 'vitest';
import { addFlateImage, deflate, rgbOf } from './flateImage';

describe('rgbOf', () => {
  it.each([
    [[], []],
    [[1, 2, 3, 255], [1, 2, 3]],
    [[10, 20, 30, 0, 40, 50, 60, 128], [10, 20, 30, 40, 50, 60]],
  ])('%o → %o', (rgba, rgb) => expect([...rgbOf(new Uint8ClampedArray(rgba))]).toEqual(rgb));
});

describe('a deflated RGB picture in the PDF', () => {
  // Two pixels wide, one high: red then blue.
  const pixels = new Uint8Array([255, 0, 0, 0, 0, 255]);

  it('is stored as the exact pixels behind a FlateDecode RGB image the page draws', async () => {
    const pdf = new jsPDF({ unit: 'in', format: 'letter' });
    addFlateImage(pdf, jsPDF, { bytes: await deflate(pixels), width: 2, height: 1 }, 'pdf-page-1', 8.5, 11);
    const file = pdf.output();

    const image = /<<([^>]*\/Subtype \/Image[^>]*)>>\s*stream\r?\n/.exec(file);
    expect(image).not.toBeNull();
    const dictionary = image![1];
    expect(dictionary).toMatch(/\/Width 2\b/);
    expect(dictionary).toMatch(/\/Height 1\b/);
    expect(dictionary).toMatch(/\/ColorSpace \/DeviceRGB/);
    expect(dictionary).toMatch(/\/BitsPerComponent 8\b/);
    expect(dictionary).toMatch(/\/Filter \/FlateDecode/);
    expect(dictionary).not.toMatch(/SMask|DecodeParms/);
    const start = image!.index + image![0].length;
    const stored = Uint8Array.from(file.slice(start, file.indexOf('endstream', start)).replace(/\r?\n$/, ''), (c) => c.charCodeAt(0));
    const inflated = new Response(stored).body!.pipeThrough(new DecompressionStream('deflate'));
    expect([...new Uint8Array(await new Response(inflated).arrayBuffer())]).toEqual([...pixels]);
    // Drawn over the whole US Letter page (612 x 792 points).
    expect(file).toMatch(/612\.?0* 0 0 792\.?0* 0\.?0* 0\.?0* cm\s*\/I\d+ Do/);
  });
});
