/** The cover image and attached files of the full form: size and count limits, and reading them. */
import { uploadFile } from '../../../core/services/fileStore';
import type { IdeaAttachment } from '../../../core/types/idea';

export const MAX_FILE_BYTES = 5 * 1024 * 1024;
export const MAX_ATTACHMENTS = 5;

export const ATTACHMENT_MESSAGES = {
  tooMany: `You can only upload a maximum of ${MAX_ATTACHMENTS} files.`,
  coverTooLarge: 'Cover image is too large. The maximum size is 5MB.',
  coverNotImage: 'Please select an image file (e.g., JPG, PNG, GIF).',
  fileTooLarge: (name: string) => `File "${name}" is too large. The maximum size is 5MB.`,
  readFailed: (name: string) => `Failed to read file "${name}".`,
} as const;

export type ReadDataUrl = (file: File) => Promise<string>;

/** Reads a file as a data URL with the browser's file reader. */
export const readAsDataUrl: ReadDataUrl = (file) =>
  new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('no data URL')));
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    reader.readAsDataURL(file);
  });

/**
 * Uploads a file to the server's file store and answers its address, which the attachment keeps
 * where older ideas keep the whole file inline: ideas stay small whatever their files weigh.
 */
export const uploadToFileStore: ReadDataUrl = async (file) => (await uploadFile(file)).url;

/** Why a picked cover image is refused, or null when it may be read. */
export function coverImageError(file: Pick<File, 'size' | 'type'>): string | null {
  if (file.size > MAX_FILE_BYTES) return ATTACHMENT_MESSAGES.coverTooLarge;
  if (!file.type.startsWith('image/')) return ATTACHMENT_MESSAGES.coverNotImage;
  return null;
}

export interface AttachmentReadResult {
  added: IdeaAttachment[];
  /** In the order they arose; the view shows the last. */
  errors: string[];
}

/**
 * Reads picked or dropped files for attaching. Too many files in all adds none; a file over the
 * size limit or one that cannot be read is skipped while the others are still read.
 */
export async function readAttachments(
  presentCount: number,
  files: readonly File[],
  read: ReadDataUrl = uploadToFileStore,
): Promise<AttachmentReadResult> {
  if (presentCount + files.length > MAX_ATTACHMENTS) return { added: [], errors: [ATTACHMENT_MESSAGES.tooMany] };
  const added: IdeaAttachment[] = [];
  const errors: string[] = [];
  for (const file of files) {
    if (file.size > MAX_FILE_BYTES) {
      errors.push(ATTACHMENT_MESSAGES.fileTooLarge(file.name));
      continue;
    }
    try {
      added.push({ name: file.name, type: file.type, dataUrl: await read(file) });
    } catch {
      errors.push(ATTACHMENT_MESSAGES.readFailed(file.name));
    }
  }
  return { added, errors };
}
