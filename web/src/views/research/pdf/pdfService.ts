/**
 * The downloadable report: three US Letter pages laid out off screen, each captured as one
 * picture at twice its size and placed, losslessly, over a whole PDF page, so the file looks
 * exactly like the layout. The PDF writer and the renderer are loaded only when a report is asked
 * for.
 */
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { reportError } from '../../../core/errorReporting';
import { addFlateImage, flateRgbOf } from './flateImage';
import { PAGE_HEIGHT, PAGE_IDS, PAGE_WIDTH, PdfPages, type PdfInputs } from './PdfPages';

/** "Quillmere_Report_" and the title with every run of white space made one "_". */
export function pdfFileName(title: string): string {
  return `Quillmere_Report_${title.replace(/\s+/g, '_')}.pdf`;
}

/** The faces the pages use (see usedFontFaces), loaded before the pages are drawn. */
const PAGE_FONTS = ["400 10pt 'Poppins'", "700 10pt 'Poppins'"];

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

/**
 * Only the regular and bold faces are drawn on the pages; embedding the other weights would make
 * every page picture carry (and decode) fonts it never uses.
 */
export function usedFontFaces(css: string): string {
  const faces = css.match(/@font-face\s*{[^}]*}/g) ?? [];
  return faces.filter((face) => !/font-weight:\s*(?:[1-35689]00|light|medium|semibold)\b/i.test(face)).join('\n');
}

/**
 * The style properties copied onto each captured element: every standard one, none of the
 * interface theme's custom properties. Those are inherited by every element, and copying hundreds
 * of them onto each one made every page picture several times slower to draw.
 */
export function standardStyleProperties(): string[] {
  return [...getComputedStyle(document.documentElement)].filter((name) => !name.startsWith('--'));
}

/** One piece of a page's text with where it starts on the page, in inches from the top-left corner. */
export interface TextRun {
  text: string;
  x: number;
  y: number;
  /** Font size in points. */
  size: number;
}

const PX_PER_INCH = 96;
const PT_PER_PX = 0.75;

/** The page's texts with their positions, for the invisible text layer over the picture. */
export function textRunsOf(page: HTMLElement): TextRun[] {
  const origin = page.getBoundingClientRect();
  const runs: TextRun[] = [];
  const walker = document.createTreeWalker(page, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const text = (node.textContent ?? '').replace(/\s+/g, ' ').trim();
    if (text === '' || node.parentElement === null) continue;
    range.selectNodeContents(node);
    const box = range.getClientRects()[0];
    if (box === undefined || box.top - origin.top >= PAGE_HEIGHT) continue;
    const size = Number.parseFloat(getComputedStyle(node.parentElement).fontSize) * PT_PER_PX;
    runs.push({ text, x: (box.left - origin.left) / PX_PER_INCH, y: (box.bottom - origin.top) / PX_PER_INCH, size: Number.isFinite(size) ? size : 10 });
  }
  return runs;
}

export async function generateAndDownloadPdf(
  idea: PdfInputs['idea'],
  report: PdfInputs['report'],
  contributor: PdfInputs['contributor'],
): Promise<void> {
  const host = document.createElement('div');
  host.setAttribute('aria-hidden', 'true');
  // Outside the visible window, at full size (a hidden or zero-sized element would draw empty).
  Object.assign(host.style, { position: 'fixed', left: '-20000px', top: '0', width: `${PAGE_WIDTH}px`, pointerEvents: 'none' });
  document.body.appendChild(host);
  const root = createRoot(host);
  try {
    flushSync(() => root.render(createElement(PdfPages, { inputs: { idea, report, contributor } })));
    await Promise.all(PAGE_FONTS.map((font) => document.fonts.load(font)));
    await document.fonts.ready;
    await nextFrame();

    const [{ jsPDF }, { toCanvas, getFontEmbedCSS }] = await Promise.all([import('jspdf'), import('html-to-image')]);
    const pdf = new jsPDF({ orientation: 'portrait', unit: 'in', format: 'letter' });
    const pageWidth = pdf.internal.pageSize.getWidth();
    const pageHeight = pdf.internal.pageSize.getHeight();
    let fontCss: string | undefined;
    let styleProperties: string[] | undefined;
    let placed = 0;
    for (const id of PAGE_IDS) {
      const element = host.querySelector<HTMLElement>(`#${id}`);
      if (element === null) {
        console.warn(`[pdfService] page "${id}" was not found; skipped.`);
        continue;
      }
      // The fonts are embedded once and reused for every page.
      fontCss ??= usedFontFaces(await getFontEmbedCSS(element));
      const canvas = await toCanvas(element, {
        pixelRatio: 2,
        width: PAGE_WIDTH,
        height: PAGE_HEIGHT,
        fontEmbedCSS: fontCss,
        backgroundColor: '#FFFFFF',
        includeStyleProperties: styleProperties ??= standardStyleProperties(),
      });
      const image = await flateRgbOf(canvas);
      if (placed > 0) pdf.addPage();
      addFlateImage(pdf, jsPDF, image, id, pageWidth, pageHeight);
      // The picture is what shows; an invisible copy of the page's text under the same places
      // keeps the report searchable and its words selectable, as in a scanned document.
      for (const run of textRunsOf(element)) {
        pdf.setFontSize(run.size);
        pdf.text(run.text, run.x, run.y, { renderingMode: 'invisible', baseline: 'bottom' });
      }
      placed += 1;
    }
    pdf.save(pdfFileName(idea.title));
  } catch (error) {
    reportError(error, { component: 'pdfService', function: 'generateAndDownloadPdf' });
    throw new Error('Could not generate the PDF report.');
  } finally {
    root.unmount();
    host.remove();
  }
}
