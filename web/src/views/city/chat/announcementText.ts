/** The announcement an administrator types into the city chat: first line the title, the rest the body. */
export function splitAnnouncement(text: string): { title: string; message: string } {
  const lines = text.split('\n');
  const title = lines[0].trim() || 'Announcement';
  const body = lines.length > 1 ? lines.slice(1).join('\n').trim() : text;
  return { title, message: body === '' ? text : body };
}
