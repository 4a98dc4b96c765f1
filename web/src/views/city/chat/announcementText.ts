/** The announcement an administrator types into the city chat: first line the title, the rest the body. */
export function splitAnnouncement(text: string): { title: string; message: string } {
  const lines = text.split('\n');
  const title = lines[0].trim() || 'Announcement';
  const body = lines.length > 1 ? lines.slice(1).join('\n').trim() : text;
  return { title, message: body === '' ? text : body };
}

/**
 * The title and body of an announcement's city-chat entry, stored as "📢 **title**\n\nbody";
 * null for text of another shape, which is shown as it stands.
 */
export function announcementEntryParts(text: string): { title: string; message: string } | null {
  const match = /^📢 \*\*([^\n]*)\*\*\n\n([\s\S]*)$/u.exec(text);
  return match ? { title: match[1], message: match[2] } : null;
}
