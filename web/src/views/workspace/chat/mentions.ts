/**
 * Mentions in team chat text: "@" and a token running to the next whitespace, "@" or one of
 * . , ! ? ; : — matched case-insensitively to a team member by display name, by the name
 * followed by a space, by first name, by the name without spaces, or by username. The server
 * notifies by the same rules.
 */
export interface MentionMember {
  id: string;
  displayName?: string;
  username?: string;
}

const STOP = /[\s@.,!?;:]/;

export interface MentionToken {
  /** Index of the "@". */
  start: number;
  /** Index just past the token. */
  end: number;
  token: string;
}

export function mentionTokens(text: string): MentionToken[] {
  const tokens: MentionToken[] = [];
  for (let at = text.indexOf('@'); at !== -1; at = text.indexOf('@', at + 1)) {
    let end = at + 1;
    while (end < text.length && !STOP.test(text[end])) end += 1;
    const token = text.slice(at + 1, end).trim();
    if (token !== '') tokens.push({ start: at, end, token });
  }
  return tokens;
}

export function matchMember<M extends MentionMember>(token: string, members: readonly M[]): M | undefined {
  const wanted = token.trim().toLowerCase();
  return members.find((member) => {
    const name = (member.displayName ?? '').trim().toLowerCase();
    if (name === '') return false;
    const firstWord = name.split(/\s+/)[0];
    return (
      name === wanted ||
      name.startsWith(`${wanted} `) ||
      firstWord === wanted ||
      name.replace(/\s+/g, '') === wanted.replace(/\s+/g, '') ||
      (member.username !== undefined && member.username.trim().toLowerCase() === wanted)
    );
  });
}

/** The members a text mentions, each once, without the sender. */
export function mentionedMembers<M extends MentionMember>(text: string, members: readonly M[], senderId: string): M[] {
  const found: M[] = [];
  for (const { token } of mentionTokens(text)) {
    const member = matchMember(token, members);
    if (member && member.id !== senderId && !found.includes(member)) found.push(member);
  }
  return found;
}
