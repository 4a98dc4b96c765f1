import { describe, expect, it, vi } from 'vitest';
import {
  answerBlocks,
  checkFile,
  dataUrlText,
  messagesToStore,
  questionWithFile,
  restoredMessages,
  sizeInKb,
  storeMessages,
  type GuideMessage,
} from './guideChatRules';

const message = (index: number, extra: Partial<GuideMessage> = {}): GuideMessage => ({ id: `m${index}`, sender: index % 2 ? 'ai' : 'user', text: `t${index}`, ...extra });

describe('the stored conversation', () => {
  it.each([
    ['nothing stored', null],
    ['an empty array', '[]'],
    ['an object', '{"a":1}'],
    ['unparseable text', '[{'],
  ])('%s shows the greeting', (_name, stored) => {
    const shown = restoredMessages(stored, 'Moon Base');
    expect(shown.map((entry) => [entry.sender, entry.text])).toEqual([['ai', 'Hello! I\'m Ruvi, your AI guide for "Moon Base". How can I assist you today?']]);
  });

  it('a stored list is shown as it is', () => {
    const stored = [message(1), message(2, { areSuggestionsHandled: true, suggestedTasks: ['A'] })];
    expect(restoredMessages(JSON.stringify(stored), 'x')).toEqual(stored);
  });

  it('keeps the last 50 messages: the 51st pushes out the oldest', () => {
    const all = Array.from({ length: 51 }, (_, index) => message(index));
    const stored = messagesToStore(all);
    expect(stored[0].id).toBe('m1');
    expect(stored[stored.length - 1].id).toBe('m50');
    expect(stored).toHaveLength(50);
  });

  it.each([
    ['a small file keeps its data', 100_000, 'kept'],
    ['a file over 100000 characters keeps only its name and type', 100_001, 'dropped'],
  ])('%s', (_name, length, outcome) => {
    const dataUrl = `data:text/plain;base64,${'A'.repeat(length - 23)}`;
    const [stored] = messagesToStore([message(0, { attachment: { name: 'n.txt', type: 'text/plain', dataUrl } })]);
    expect(stored.attachment).toEqual({ name: 'n.txt', type: 'text/plain', dataUrl: outcome === 'kept' ? dataUrl : '' });
  });

  it('a write the storage refuses is ignored', () => {
    const full = { setItem: vi.fn(() => { throw new DOMException('full', 'QuotaExceededError'); }) } as unknown as Storage;
    expect(() => storeMessages(full, 'i1', [message(0)])).not.toThrow();
  });
});

describe('attached files', () => {
  it.each([
    [{ name: 'REPORT.PDF', type: 'application/octet-stream', size: 10 }, 'ok'],
    [{ name: 'notes', type: 'text/markdown', size: 10 }, 'ok'],
    [{ name: 'sheet.xlsx', type: '', size: 10 }, 'ok'],
    [{ name: 'photo.png', type: 'image/png', size: 10 }, 'type'],
    [{ name: 'big.txt', type: 'text/plain', size: 5 * 1024 * 1024 }, 'ok'],
    [{ name: 'big.txt', type: 'text/plain', size: 5 * 1024 * 1024 + 1 }, 'size'],
  ])('%o is %s', (file, expected) => {
    expect(checkFile(file)).toBe(expected);
  });

  it.each([
    ['the typed text alone without a file', 'Hi', null, '', 'Hi'],
    ['a file without text adds nothing', 'Hi', 'a.pdf', '', 'Hi'],
    ['an empty question sends only the file block', '', 'a.txt', 'abc', '\n\n[Attached file: a.txt]\nabc'],
    ['a long file is cut at 5000 characters', 'Q', 'long.txt', 'x'.repeat(12000), `Q\n\n[Attached file: long.txt]\n${'x'.repeat(5000)}... (truncated)`],
    ['exactly 5000 characters are not cut', 'Q', 'b.txt', 'y'.repeat(5000), `Q\n\n[Attached file: b.txt]\n${'y'.repeat(5000)}`],
  ])('%s', (_name, typed, fileName, fileText, question) => {
    expect(questionWithFile(typed, fileName, fileText)).toBe(question);
  });

  it('decodes the data URL one character per byte, and a broken one as empty', () => {
    expect(dataUrlText('data:text/plain;base64,aGVsbG8=')).toBe('hello');
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(dataUrlText('data:text/plain;base64,@@@')).toBe('');
  });

  it('sizes are kilobytes, not rounded', () => {
    expect(sizeInKb(1536)).toBe('1.5 KB');
  });
});

describe('answer lines', () => {
  const b = (text: string) => ({ text, bold: true });
  const p = (text: string) => ({ text, bold: false });
  it.each([
    ['a heading', '## Next steps', [{ kind: 'heading', pieces: [p('Next steps')] }]],
    ['a heading after spaces', '   ## Plan  ', [{ kind: 'heading', pieces: [p('Plan')] }]],
    ['"##" without a space is a paragraph', '##Plan', [{ kind: 'paragraph', pieces: [p('##Plan')] }]],
    ['consecutive bullets are one list', '* a\n  * b', [{ kind: 'list', items: [[p('a')], [p('b')]] }]],
    ['a blank line splits lists', '* a\n\n* b', [{ kind: 'list', items: [[p('a')]] }, { kind: 'list', items: [[p('b')]] }]],
    ['blank lines vanish', 'one\n\n\ntwo', [{ kind: 'paragraph', pieces: [p('one')] }, { kind: 'paragraph', pieces: [p('two')] }]],
    ['every second piece is bold', 'a **b** c **d**', [{ kind: 'paragraph', pieces: [p('a '), b('b'), p(' c '), b('d')] }]],
    ['bold inside items', '* **Risk:** scope', [{ kind: 'list', items: [[b('Risk:'), p(' scope')]] }]],
    ['markup stays text', '<img src=x onerror=alert(1)>', [{ kind: 'paragraph', pieces: [p('<img src=x onerror=alert(1)>')] }]],
  ])('%s', (_name, text, blocks) => {
    expect(answerBlocks(text)).toEqual(blocks);
  });
});
