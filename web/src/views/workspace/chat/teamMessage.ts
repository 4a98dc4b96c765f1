import type { ChatAttachment } from '../../../core/types/discussion';

/** A message of an idea's team thread (ideas/{ideaId}/messages/{id}). */
export interface TeamMessage {
  id: string;
  ideaId: string;
  userId: string;
  text: string;
  timestamp: unknown;
  type?: string;
  replyToMessageId?: string;
  replyToMessageText?: string;
  replyToMessageSenderId?: string;
  attachment?: ChatAttachment;
}

/** The address of an attachment's content, whichever field a record uses. */
export function attachmentAddress(attachment: ChatAttachment): string | undefined {
  return attachment.downloadUrl ?? attachment.dataUrl ?? attachment.webViewLink;
}

export function attachmentType(attachment: ChatAttachment): string {
  return attachment.type ?? attachment.mimeType ?? '';
}

/** The typing line: "A is typing...", "A, B are typing...", "A, B and others are typing...". */
export function typingLine(names: string[]): string {
  if (names.length === 0) return '';
  const shown = names.slice(0, 2).join(', ') + (names.length > 2 ? ' and others' : '');
  return `${shown} ${names.length > 1 ? 'are' : 'is'} typing...`;
}
