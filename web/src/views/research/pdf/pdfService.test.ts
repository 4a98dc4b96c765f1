import { describe, expect, it } from 'vitest';
import { pdfFileName, usedFontFaces } from './pdfService';

describe('pdfFileName', () => {
  it.each([
    ['Solar  Water pump', 'Quillmere_Report_Solar_Water_pump.pdf'],
    ['One', 'Quillmere_Report_One.pdf'],
    ['Tabs\tand\nlines', 'Quillmere_Report_Tabs_and_lines.pdf'],
    [' Edge ', 'Quillmere_Report__Edge_.pdf'],
  ])('%o → %s', (title, name) => expect(pdfFileName(title)).toBe(name));
});

describe('usedFontFaces', () => {
  const face = (weight: string) => `@font-face { font-family: "Poppins"; font-weight: ${weight}; src: url(data:font/woff2;base64,AA); }`;
  it.each([
    ['400', true],
    ['700', true],
    ['normal', true],
    ['bold', true],
    ['300', false],
    ['500', false],
    ['600', false],
  ])('weight %s kept: %s', (weight, kept) => {
    expect(usedFontFaces(face(weight)) !== '').toBe(kept);
  });
});
