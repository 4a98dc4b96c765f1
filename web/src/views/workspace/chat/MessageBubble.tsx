/** One message of the team thread: sender, time, reply and pin buttons, quoted reply, attachment and text. */
import { Fragment, memo, type ReactNode } from 'react';
import { Link } from 'react-router-dom';
import { resolveAvatarUrl } from '../../../core/avatarUrl';
import { downloadFile, FILE_ROUTE, useFileUrl } from '../../../core/services/fileStore';
import type { ChatAttachment } from '../../../core/types/discussion';
import type { UserProfile } from '../../../core/types/user';
import { formatTimeAgo } from '../../../core/utils/relativeTime';
import { unescapeHtml } from '../../../core/utils/validateInput';
import { messagePieces } from './messageText';
import { attachmentAddress, attachmentType, type TeamMessage } from './teamMessage';

const cut = (text: string, length: number) => (text.length > length ? `${text.slice(0, length)}...` : text);

const LINK = 'font-medium text-indigo-600 underline hover:text-indigo-500 dark:text-indigo-300';

/** The stored text with its links, mentions and **bold** as elements (never as markup). */
export function formatMessageText(text: string, members: readonly UserProfile[]): ReactNode[] {
  return messagePieces(unescapeHtml(text), members).map((piece, key) => {
    switch (piece.kind) {
      case 'text':
        return <Fragment key={key}>{piece.text}</Fragment>;
      case 'bold':
        return <strong key={key}>{piece.text}</strong>;
      case 'web':
        return (
          <a key={key} href={piece.href} target="_blank" rel="noopener noreferrer" className={`${LINK} break-all`}>
            {piece.text}
          </a>
        );
      case 'path':
        return (
          <Link key={key} to={piece.to} className={LINK}>
            {piece.text}
          </Link>
        );
      case 'mention':
        return (
          <Link key={key} to={`/profile/${piece.member.id}`} className="font-semibold text-indigo-600 hover:underline dark:text-indigo-300">
            @{piece.member.displayName}
          </Link>
        );
      case 'unknown-mention':
        return (
          <mark key={key} className="rounded bg-amber-100 px-0.5 dark:bg-amber-700/40 dark:text-amber-100">
            @{piece.token}
          </mark>
        );
    }
  });
}

function Attachment({ attachment, recordPath }: { attachment: ChatAttachment; recordPath: string }) {
  const address = attachmentAddress(attachment);
  const shown = useFileUrl(attachmentType(attachment).startsWith('image/') ? address : undefined, recordPath);
  if (shown !== undefined) {
    return (
      <a href={shown} target="_blank" rel="noopener noreferrer" title={`View ${attachment.name}`}>
        <img src={shown} alt={attachment.name} className="mb-2 max-h-60 max-w-full rounded-lg" />
      </a>
    );
  }
  const downloadable = address !== undefined && (address.startsWith(FILE_ROUTE) || address.startsWith('data:'));
  return (
    <div className="mb-2 flex items-center gap-2 rounded-lg bg-black/5 px-3 py-2 text-sm dark:bg-white/10">
      <span aria-hidden="true">📄</span>
      <span className="min-w-0 flex-1 truncate">{attachment.name}</span>
      {downloadable ? (
        <button type="button" className="font-semibold underline" onClick={() => void downloadFile(address, recordPath, attachment.name)}>
          Download
        </button>
      ) : (
        <a href={address ?? '#'} target="_blank" rel="noopener noreferrer" className="font-semibold underline">
          Open
        </a>
      )}
    </div>
  );
}

export interface MessageBubbleProps {
  message: TeamMessage;
  ideaId: string;
  own: boolean;
  sender: UserProfile | undefined;
  members: readonly UserProfile[];
  highlighted: boolean;
  canPin: boolean;
  /** The time relative times are counted from (a minute clock, so a bubble re-renders once a minute). */
  now: number;
  onReply: (message: TeamMessage) => void;
  onPin: (messageId: string) => void;
}

/** Memoised: typing in the composer or a new message re-renders only the bubbles whose props changed. */
export const MessageBubble = memo(function MessageBubble({ message, ideaId, own, sender, members, highlighted, canPin, now, onReply, onPin }: MessageBubbleProps) {
  const recordPath = `ideas/${ideaId}/messages/${message.id}`;
  if (message.type === 'system_proposal') {
    return (
      <li id={`message-${message.id}`} className="text-center text-xs text-slate-500 dark:text-slate-400">
        {formatMessageText(message.text, members)} · {formatTimeAgo(message.timestamp, now)}
      </li>
    );
  }
  const repliedTo = members.find((member) => member.id === message.replyToMessageSenderId);
  return (
    <li id={`message-${message.id}`} className={`flex gap-2 ${own ? 'justify-end' : ''}`}>
      {!own && (
        <Link to={`/profile/${message.userId}`} className="shrink-0">
          <img src={resolveAvatarUrl(sender?.avatarUrl)} alt={sender?.displayName ?? 'User'} className="h-8 w-8 rounded-full bg-slate-200 object-cover" />
        </Link>
      )}
      <div
        className={`max-w-[80%] rounded-2xl px-3 py-2 transition-colors ${
          own ? 'bg-indigo-600 text-white' : 'bg-slate-100 text-slate-800 dark:bg-slate-700 dark:text-slate-100'
        } ${highlighted ? 'ring-4 ring-amber-400' : ''}`}
      >
        <div className="mb-1 flex items-center gap-2 text-xs opacity-80">
          {!own && <span className="font-semibold">{sender?.displayName ?? 'Unknown User'}</span>}
          <span>{formatTimeAgo(message.timestamp, now)}</span>
          <button type="button" title="Reply to this message" aria-label="Reply to this message" onClick={() => onReply(message)} className="hover:opacity-100">
            ↩
          </button>
          {canPin && (
            <button type="button" title="Pin this message" aria-label="Pin this message" onClick={() => onPin(message.id)} className="hover:opacity-100">
              📌
            </button>
          )}
        </div>
        {message.replyToMessageId && message.replyToMessageText !== undefined && (
          <blockquote className="mb-1 border-l-2 border-current pl-2 text-xs opacity-80">
            {repliedTo ? `Replying to ${repliedTo.displayName}` : 'Replying to message'}
            <br />
            {cut(unescapeHtml(message.replyToMessageText), 50)}
          </blockquote>
        )}
        {message.attachment && <Attachment attachment={message.attachment} recordPath={recordPath} />}
        {message.text !== '' && <p className="text-sm break-words whitespace-pre-wrap">{formatMessageText(message.text, members)}</p>}
      </div>
    </li>
  );
});
