/**
 * The check and cleaning of user text before it is sent (chat messages, comments). Type "text"
 * (the default): markup tags removed, & < > " ' / escaped as HTML entities, trimmed. The server
 * cleans the same way, so what the sender sees is what is stored. Lengths count UTF-16 units,
 * after cleaning.
 */
export interface ValidateOptions {
  type?: 'text' | 'html' | 'email' | 'url' | 'username';
  required?: boolean;
  minLength?: number;
  maxLength?: number;
}

export interface ValidationResult {
  isValid: boolean;
  sanitized: string;
  error?: string;
}

const ENTITIES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#x27;', '/': '&#x2F;' };

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"'/]/g, (c) => ENTITIES[c] ?? c);
}

/** Undoes escapeHtml, for showing stored text as plain text. */
export function unescapeHtml(text: string): string {
  return text.replace(/&(amp|lt|gt|quot|#x27|#x2F);/g, (entity) => {
    for (const [c, escaped] of Object.entries(ENTITIES)) if (escaped === entity) return c;
    return entity;
  });
}

/** "<" up to the next ">" is a tag; a "<" with no ">" after it stays. */
function removeTags(text: string): string {
  return text.replace(/<[^>]*>/g, '');
}

const WHITESPACE = /^[ \t\n\r\f\v]+|[ \t\n\r\f\v]+$/g;
const trim = (text: string) => text.replace(WHITESPACE, '');

export function validateInput(value: unknown, options: ValidateOptions = {}): ValidationResult {
  const text = typeof value === 'string' ? value : '';
  const invalid = (error: string): ValidationResult => ({ isValid: false, sanitized: '', error });
  if (options.required === true && trim(text) === '') return invalid('This field is required');
  if (text === '' && typeof value === 'string') return { isValid: true, sanitized: '' };

  let sanitized: string;
  switch (options.type ?? 'text') {
    case 'html':
      sanitized = escapeHtml(text);
      break;
    case 'email':
      if (!/^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$/.test(text)) return invalid('Invalid email format');
      sanitized = trim(text).replace(/[A-Z]/g, (c) => c.toLowerCase());
      break;
    case 'url':
      if (!/^[Hh][Tt][Tt][Pp][Ss]?:\/\/[^\s/?#]+([/?#]\S*)?$/.test(trim(text))) return invalid('Invalid URL format');
      sanitized = trim(text);
      break;
    case 'username':
      if (!/^[A-Za-z0-9_-]{3,30}$/.test(text)) return invalid('Username must be 3-30 characters, alphanumeric with _ or -');
      sanitized = trim(text);
      break;
    default:
      sanitized = trim(escapeHtml(removeTags(text)));
  }
  if (options.minLength !== undefined && sanitized.length < options.minLength) {
    return invalid(`Minimum length is ${options.minLength} characters`);
  }
  if (options.maxLength !== undefined && sanitized.length > options.maxLength) {
    return invalid(`Maximum length is ${options.maxLength} characters`);
  }
  return { isValid: true, sanitized };
}
