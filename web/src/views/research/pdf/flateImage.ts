/**
 * Page pictures handed to the PDF writer as deflated RGB pixels. Giving it a PNG makes it decode
 * and re-compress every pixel in JavaScript (seconds for three pages at twice their size); the
 * pixels read straight from the canvas and deflated by the browser's own compressor go into the
 * file as they are, just as losslessly.
 */
import type { jsPDF } from 'jspdf';

/** The image format name the PDF writer is given for these pictures. */
export const FLATE_RGB = 'QUILLMERE_FLATE_RGB';

/** Deflated 8-bit RGB rows of a picture. */
export interface FlateRgb {
  bytes: Uint8Array;
  width: number;
  height: number;
}

/** RGBA pixels as RGB; the pages are opaque, so the alpha channel carries nothing. */
export function rgbOf(rgba: Uint8ClampedArray): Uint8Array {
  const rgb = new Uint8Array((rgba.length / 4) * 3);
  for (let from = 0, to = 0; from < rgba.length; from += 4) {
    rgb[to++] = rgba[from];
    rgb[to++] = rgba[from + 1];
    rgb[to++] = rgba[from + 2];
  }
  return rgb;
}

/** zlib-wrapped deflate, as a PDF's FlateDecode filter reads it. */
export async function deflate(bytes: Uint8Array): Promise<Uint8Array> {
  const source = new ReadableStream<BufferSource>({
    start(controller) {
      controller.enqueue(bytes as Uint8Array<ArrayBuffer>);
      controller.close();
    },
  });
  const stream = source.pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

export async function flateRgbOf(canvas: HTMLCanvasElement): Promise<FlateRgb> {
  const context = canvas.getContext('2d');
  if (context === null) throw new Error('The page picture has no 2D context.');
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  return { bytes: await deflate(rgbOf(pixels)), width: canvas.width, height: canvas.height };
}

/** The sizes of the byte arrays given to the writer; it passes the processor only the bytes. */
const sizes = new WeakMap<Uint8Array, { width: number; height: number }>();

interface ImageApi {
  __addimage__: { arrayBufferToBinaryString: (bytes: Uint8Array) => string };
}

/**
 * Teaches the PDF writer FLATE_RGB: the writer checks its class's processors, while a document
 * calls the copy it took of them when it was made.
 */
function register(writer: typeof jsPDF, pdf: jsPDF): void {
  const processor = `process${FLATE_RGB}`;
  const api = writer.API as unknown as Record<string, unknown>;
  api[processor] ??= function (this: ImageApi, bytes: Uint8Array, index: number, alias: string) {
    const size = sizes.get(bytes);
    if (size === undefined) throw new Error('A page picture was given without its size.');
    return {
      alias,
      index,
      data: this.__addimage__.arrayBufferToBinaryString(bytes),
      filter: 'FlateDecode',
      colorSpace: 'DeviceRGB',
      bitsPerComponent: 8,
      width: size.width,
      height: size.height,
    };
  };
  (pdf as unknown as Record<string, unknown>)[processor] ??= api[processor];
}

/** Places `image` over the whole of the current page. */
export function addFlateImage(pdf: jsPDF, writer: typeof jsPDF, image: FlateRgb, alias: string, width: number, height: number): void {
  register(writer, pdf);
  sizes.set(image.bytes, { width: image.width, height: image.height });
  pdf.addImage(image.bytes, FLATE_RGB, 0, 0, width, height, alias);
}
