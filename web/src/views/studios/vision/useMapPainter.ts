/**
 * Keeps the mind map's canvas at the device's pixel size of its box and repaints it at most once
 * per frame on request, and on its own when the box is resized, the theme or the pixel ratio
 * changes, or the page's fonts finish loading.
 */
import { useCallback, useLayoutEffect, useRef } from 'react';
import { BoxPictures, DARK_PALETTE, LabelCache, LIGHT_PALETTE, paintMindMap, type PaintInput } from './mindMapPaint';

export type PaintState = Pick<PaintInput, 'placed' | 'lines' | 'view' | 'editingId' | 'draggingId'>;

/** `canvas` is the element itself (not a ref), so a canvas mounted anew (full screen) is set up anew. */
export function useMapPainter(canvas: HTMLCanvasElement | null, read: () => PaintState) {
  const reader = useRef(read);
  reader.current = read;
  const labels = useRef(new LabelCache());
  const boxes = useRef(new BoxPictures());
  const frame = useRef<number | null>(null);
  const look = useRef({ width: 0, height: 0, pixelRatio: 1, fontFamily: 'sans-serif', dark: false });

  const paintNow = useCallback(() => {
    frame.current = null;
    const ctx = canvas === null ? null : canvas.getContext('2d');
    if (ctx === null || look.current.width === 0) return;
    const { width, height, pixelRatio, fontFamily, dark } = look.current;
    paintMindMap(ctx, { ...reader.current(), width, height, pixelRatio, fontFamily, palette: dark ? DARK_PALETTE : LIGHT_PALETTE, labels: labels.current, boxes: boxes.current });
  }, [canvas]);

  const paint = useCallback(() => {
    if (frame.current === null) frame.current = requestAnimationFrame(paintNow);
  }, [paintNow]);

  useLayoutEffect(() => {
    if (canvas === null) return;
    const readLook = () => {
      const pixelRatio = window.devicePixelRatio || 1;
      const width = canvas.clientWidth;
      const height = canvas.clientHeight;
      const fontFamily = getComputedStyle(canvas).fontFamily || 'sans-serif';
      if (fontFamily !== look.current.fontFamily) labels.current.clear();
      look.current = { width, height, pixelRatio, fontFamily, dark: canvas.closest('.dark') !== null };
      const pixelsWide = Math.round(width * pixelRatio);
      const pixelsHigh = Math.round(height * pixelRatio);
      if (canvas.width !== pixelsWide || canvas.height !== pixelsHigh) {
        canvas.width = pixelsWide;
        canvas.height = pixelsHigh;
      }
      // Resizing clears the canvas: paint again before this frame is shown.
      paintNow();
    };
    readLook();

    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(readLook);
    resized?.observe(canvas);
    const themed = new MutationObserver(readLook);
    themed.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
    const fonts = document.fonts as FontFaceSet | undefined;
    const fontsLoaded = () => {
      labels.current.clear();
      readLook();
    };
    fonts?.addEventListener?.('loadingdone', fontsLoaded);
    // A window moved to a screen of another pixel ratio.
    let ratio: MediaQueryList | null = null;
    const watchRatio = () => {
      ratio?.removeEventListener('change', onRatio);
      ratio = typeof window.matchMedia === 'function' ? window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`) : null;
      ratio?.addEventListener('change', onRatio);
    };
    const onRatio = () => {
      readLook();
      watchRatio();
    };
    watchRatio();
    return () => {
      resized?.disconnect();
      themed.disconnect();
      fonts?.removeEventListener?.('loadingdone', fontsLoaded);
      ratio?.removeEventListener('change', onRatio);
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
    };
  }, [canvas, paintNow]);

  return { paint, paintNow };
}
