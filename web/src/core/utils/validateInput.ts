import { isWebAddress } from './webAddress';
export type InputType = 'text' | 'html' | 'email' | 'url' | 'username';

export interface ValidationOptions {
  /** Unknown types act like "text". */
  type?: InputType | string;
  required?: boolean;
  minLength?: number;
  maxLength?: number;
}

export type ValidationResult = { isValid: true; sanitized: string } | { isValid: false; error: string };

const EMAIL = /^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$/;
const USERNAME = /^[A-Za-z0-9_-]{3,30}$/;

const ESCAPES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#x27;',
  '/': '&#x2F;',
};

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"'/]/g, (character) => ESCAPES[character] ?? character);
}


function invalid(error: string): ValidationResult {
  return { isValid: false, error };
}

/** Checks and cleans one user input before it is stored or shown. */
export function validateInput(value: unknown, options: ValidationOptions = {}): ValidationResult {
  const text = typeof value === 'string' ? value : '';
  if (options.required && text.trim() === '') return invalid('This field is required');
  // A value that is not text cleans to "" and fails every format check below.
  if (value === '' || value === null || value === undefined) return { isValid: true, sanitized: '' };

  let sanitized: string;
  switch (options.type) {
    case 'html':
      sanitized = escapeHtml(text);
      break;
    case 'email':
      if (!EMAIL.test(text)) return invalid('Invalid email format');
      sanitized = text.toLowerCase().trim();
      break;
    case 'url':
      if (!isWebAddress(text)) return invalid('Invalid URL format');
      sanitized = text.trim();
      break;
    case 'username':
      if (!USERNAME.test(text)) return invalid('Username must be 3-30 characters, alphanumeric with _ or -');
      sanitized = text.trim();
      break;
    default:
      sanitized = escapeHtml(text.replace(/<[^>]*>/g, '')).trim();
  }

  if (options.minLength !== undefined && sanitized.length < options.minLength) {
    return invalid(`Minimum length is ${options.minLength} characters`);
  }
  if (options.maxLength !== undefined && sanitized.length > options.maxLength) {
    return invalid(`Maximum length is ${options.maxLength} characters`);
  }
  return { isValid: true, sanitized };
}
