import { describe, expect, it, vi } from 'vitest';
import { ATTACHMENT_MESSAGES, MAX_FILE_BYTES, coverImageError, readAttachments } from './attachmentRules';

/** A file that claims `size` bytes without holding them. */
function fakeFile(name: string, size: number, type = 'application/pdf'): File {
  const file = new File(['x'], name, { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

const read = vi.fn((file: File) => Promise.resolve(`data:${file.type};base64,${file.name}`));

describe('readAttachments', () => {
  it('adds none when the new files would make more than five', async () => {
    const result = await readAttachments(3, [fakeFile('a.pdf', 10), fakeFile('b.pdf', 10), fakeFile('c.pdf', 10)], read);
    expect(result).toEqual({ added: [], errors: ['You can only upload a maximum of 5 files.'] });
  });

  it('accepts the fifth file but not a sixth', async () => {
    expect((await readAttachments(4, [fakeFile('e.pdf', 10)], read)).added).toHaveLength(1);
    expect((await readAttachments(5, [fakeFile('f.pdf', 10)], read)).added).toHaveLength(0);
  });

  it('skips a file over 5 MB and still reads the later ones', async () => {
    const result = await readAttachments(0, [fakeFile('huge.pdf', MAX_FILE_BYTES + 1), fakeFile('ok.png', MAX_FILE_BYTES, 'image/png')], read);
    expect(result.added).toEqual([{ name: 'ok.png', type: 'image/png', dataUrl: 'data:image/png;base64,ok.png' }]);
    expect(result.errors).toEqual(['File "huge.pdf" is too large. The maximum size is 5MB.']);
  });

  it('reports a file that cannot be read and keeps the others', async () => {
    const flaky = vi.fn((file: File) => (file.name === 'bad.pdf' ? Promise.reject(new Error('io')) : read(file)));
    const result = await readAttachments(0, [fakeFile('bad.pdf', 10), fakeFile('good.pdf', 10)], flaky);
    expect(result.added.map((file) => file.name)).toEqual(['good.pdf']);
    expect(result.errors).toEqual([ATTACHMENT_MESSAGES.readFailed('bad.pdf')]);
  });
});

describe('coverImageError', () => {
  it.each([
    ['a small image', MAX_FILE_BYTES, 'image/jpeg', null],
    ['an image over 5 MB', MAX_FILE_BYTES + 1, 'image/jpeg', 'Cover image is too large. The maximum size is 5MB.'],
    ['a document', 1000, 'application/pdf', 'Please select an image file (e.g., JPG, PNG, GIF).'],
  ])('%s', (_case, size, type, expected) => {
    expect(coverImageError({ size, type })).toBe(expected);
  });
});
