/**
 * How a team message's stored text is shown: Markdown-style links first, then mentions of team
 * members, then bare web addresses and **bold** in what is left. The pieces are data, so the
 * bubble renders them as elements and no text ever becomes markup.
 */
import { matchMember, mentionTokens, type MentionMember } from './mentions';

export type TextPiece =
  | { kind: 'text'; text: string }
  | { kind: 'bold'; text: string }
  | { kind: 'web'; text: string; href: string }
  | { kind: 'path'; text: string; to: string }
  | { kind: 'mention'; member: MentionMember }
  | { kind: 'unknown-mention'; token: string };

const MARKDOWN_LINK = /\[([^\]]+)\]\(([^)\s]+)\)/g;
const WEB_TARGET = /^(https?:\/\/|www\.|mailto:)/i;
const BARE_ADDRESS = /((?:https?:\/\/|www\.)\S+)/i;

const webHref = (target: string) => (/^www\./i.test(target) ? `https://${target}` : target);

function plainPieces(text: string, out: TextPiece[]) {
  // With its capturing group, split puts the addresses at the odd places.
  text.split(BARE_ADDRESS).forEach((run, index) => {
    if (index % 2 === 1) {
      out.push({ kind: 'web', text: run, href: webHref(run) });
      return;
    }
    for (const piece of run.split(/(\*\*[^*]+\*\*)/)) {
      if (piece.startsWith('**') && piece.endsWith('**') && piece.length > 4) out.push({ kind: 'bold', text: piece.slice(2, -2) });
      else if (piece !== '') out.push({ kind: 'text', text: piece });
    }
  });
}

function mentionPieces(text: string, members: readonly MentionMember[], out: TextPiece[]) {
  let position = 0;
  for (const { start, end, token } of mentionTokens(text)) {
    plainPieces(text.slice(position, start), out);
    const member = matchMember(token, members);
    out.push(member ? { kind: 'mention', member } : { kind: 'unknown-mention', token });
    position = end;
  }
  plainPieces(text.slice(position), out);
}

/** The pieces of `text` (already unescaped) in order. */
export function messagePieces(text: string, members: readonly MentionMember[]): TextPiece[] {
  const out: TextPiece[] = [];
  let position = 0;
  for (const link of text.matchAll(MARKDOWN_LINK)) {
    const start = link.index ?? 0;
    mentionPieces(text.slice(position, start), members, out);
    const [, label, target] = link;
    out.push(WEB_TARGET.test(target) ? { kind: 'web', text: label, href: webHref(target) } : { kind: 'path', text: label, to: target });
    position = start + link[0].length;
  }
  mentionPieces(text.slice(position), members, out);
  return out;
}

export const REALITY_CHECKS = [
  "That's 50 messages deep! Are we crafting a plan or writing a novel? Time to switch from typing to building.",
  "Another 50 messages! Let's translate this great discussion into tangible progress. The city awaits!",
  "Ping! You've unlocked the 'Epic Discussion' achievement. Now, let's unlock 'First Prototype'.",
  "Ruvi's check-in: We've passed another 50-message milestone. Quick poll: are we shipping code or just shipping words?",
];

/** The check-in line shown after the `position`-th message (1-based) of `total`, or null. */
export function realityCheckAfter(position: number, total: number): string | null {
  if (position % 50 !== 0 || position >= total) return null;
  return REALITY_CHECKS[(position / 50 - 1) % REALITY_CHECKS.length];
}
