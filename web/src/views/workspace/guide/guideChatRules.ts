/**
 * The AI guide's rules: the stored conversation (per idea, on this machine), which files may be
 * attached, the question sent with a file, and how an answer's lines are drawn. Answers are split
 * into headings, bullet lists and paragraphs with bold pieces; nothing in them is read as markup.
 */
import { randomId } from '../../../core/utils/randomId';

export interface ChatAttachment {
  name: string;
  type: string;
  dataUrl: string;
}

export interface GuideMessage {
  id: string;
  sender: 'user' | 'ai';
  text: string;
  attachment?: ChatAttachment;
  suggestedTasks?: string[];
  areSuggestionsHandled?: boolean;
}

export const STORED_MESSAGES = 50;
export const STORED_DATA_URL_LIMIT = 100_000;
export const MAX_FILE_BYTES = 5 * 1024 * 1024;
export const FILE_TEXT_LIMIT = 5000;

export const STARTER_QUESTIONS = [
  'What should we do next this week?',
  'Turn the roadmap into 3 concrete tasks',
  'What are the biggest execution risks?',
  'How should a student team split the work?',
] as const;

export const storageKey = (ideaId: string) => `chatbot-messages-${ideaId}`;

export function greeting(ideaTitle: string): GuideMessage {
  return { id: randomId(), sender: 'ai', text: `Hello! I'm Ruvi, your AI guide for "${ideaTitle}". How can I assist you today?` };
}

/** The stored list when it is a non-empty array, else the greeting alone. */
export function restoredMessages(stored: string | null, ideaTitle: string): GuideMessage[] {
  if (stored !== null) {
    try {
      const parsed: unknown = JSON.parse(stored);
      if (Array.isArray(parsed) && parsed.length > 0) return parsed as GuideMessage[];
    } catch {
      // An unreadable value counts as none.
    }
  }
  return [greeting(ideaTitle)];
}

/** The last 50 messages, with attachments too large to keep reduced to their name and type. */
export function messagesToStore(messages: readonly GuideMessage[]): GuideMessage[] {
  return messages.slice(-STORED_MESSAGES).map((message) =>
    message.attachment !== undefined && message.attachment.dataUrl.length > STORED_DATA_URL_LIMIT
      ? { ...message, attachment: { ...message.attachment, dataUrl: '' } }
      : message,
  );
}

/** Writes the list; a write the storage refuses (full, disabled) is ignored. */
export function storeMessages(storage: Storage, ideaId: string, messages: readonly GuideMessage[]): void {
  try {
    storage.setItem(storageKey(ideaId), JSON.stringify(messagesToStore(messages)));
  } catch {
    // The conversation still shows; it only will not survive a reload.
  }
}

const ACCEPTED_TYPES = new Set([
  'text/plain',
  'text/markdown',
  'text/csv',
  'application/msword',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/pdf',
  'application/vnd.ms-excel',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
]);
const ACCEPTED_ENDINGS = ['.txt', '.doc', '.docx', '.pdf', '.xls', '.xlsx', '.md', '.csv'];
export const FILE_PICKER_ACCEPT = '.txt,.doc,.docx,.pdf,.xls,.xlsx,.md,.csv';

export type FileCheck = 'ok' | 'type' | 'size';

export function checkFile(file: { name: string; type: string; size: number }): FileCheck {
  const name = file.name.toLowerCase();
  if (!ACCEPTED_TYPES.has(file.type) && !ACCEPTED_ENDINGS.some((ending) => name.endsWith(ending))) return 'type';
  if (file.size > MAX_FILE_BYTES) return 'size';
  return 'ok';
}

export const FILE_ERRORS: Record<Exclude<FileCheck, 'ok'>, string> = {
  type: 'Please upload a text file, Word document, PDF, or spreadsheet.',
  size: 'File size must be less than 5MB.',
};

/** The file's bytes as text, one character per byte; "" when the data URL cannot be decoded. */
export function dataUrlText(dataUrl: string): string {
  const comma = dataUrl.indexOf(',');
  try {
    return atob(comma < 0 ? '' : dataUrl.slice(comma + 1));
  } catch (error) {
    console.warn('Could not read the attached file as text', error);
    return '';
  }
}

/** The typed text, then (with file text) a blank line, the file's name and its first 5000 characters. */
export function questionWithFile(typed: string, fileName: string | null, fileText: string): string {
  if (fileName === null || fileText === '') return typed;
  const cut = fileText.length > FILE_TEXT_LIMIT ? `${fileText.slice(0, FILE_TEXT_LIMIT)}... (truncated)` : fileText;
  return `${typed}\n\n[Attached file: ${fileName}]\n${cut}`;
}

export function sizeInKb(bytes: number): string {
  return `${bytes / 1024} KB`;
}

export interface TextPiece {
  text: string;
  bold: boolean;
}

export type AnswerBlock = { kind: 'heading'; pieces: TextPiece[] } | { kind: 'paragraph'; pieces: TextPiece[] } | { kind: 'list'; items: TextPiece[][] };

/** Splits at each "**"; every second piece is bold. */
export function boldPieces(text: string): TextPiece[] {
  return text
    .split('**')
    .map((piece, index) => ({ text: piece, bold: index % 2 === 1 }))
    .filter((piece) => piece.text !== '');
}

/**
 * An answer line by line: "## " starts a small heading, runs of "* " lines make one bullet list,
 * other non-blank lines are paragraphs (each line trimmed before it is looked at).
 */
export function answerBlocks(text: string): AnswerBlock[] {
  const blocks: AnswerBlock[] = [];
  let openList: Extract<AnswerBlock, { kind: 'list' }> | null = null;
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (line.startsWith('* ')) {
      const item = boldPieces(line.slice(2));
      if (openList !== null) openList.items.push(item);
      else blocks.push((openList = { kind: 'list', items: [item] }));
      continue;
    }
    openList = null; // any other line, blank ones too, ends a list
    if (line.startsWith('## ')) blocks.push({ kind: 'heading', pieces: boldPieces(line.slice(3)) });
    else if (line !== '') blocks.push({ kind: 'paragraph', pieces: boldPieces(line) });
  }
  return blocks;
}
