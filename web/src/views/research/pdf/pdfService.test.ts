import { describe, expect, it } from 'vitest';
import { pdfFileName } from './pdfService';

describe('pdfFileName', () => {
  it.each([
    ['Solar  Water pump', 'Quillmere_Report_Solar_Water_pump.pdf'],
    ['One', 'Quillmere_Report_One.pdf'],
    ['Tabs\tand\nlines', 'Quillmere_Report_Tabs_and_lines.pdf'],
    [' Edge ', 'Quillmere_Report__Edge_.pdf'],
  ])('%o → %s', (title, name) => expect(pdfFileName(title)).toBe(name));
});
