import { describe, expect, it } from 'vitest';
import { validateInput, type ValidationOptions } from './validateInput';

describe('validateInput', () => {
  it.each<[string, unknown, ValidationOptions, string]>([
    ['text removes a tag between letters', 'a<b>c', { type: 'text' }, 'ac'],
    ['html keeps the tag escaped', 'a<b>c', { type: 'html' }, 'a&lt;b&gt;c'],
    ['text escapes every special character and trims', `  Tom & "Jerry's" a/b  `, {}, 'Tom &amp; &quot;Jerry&#x27;s&quot; a&#x2F;b'],
    ['an unknown type acts like text', '<i>hi</i>', { type: 'markdown' }, 'hi'],
    ['email is lower-cased', 'Jane.Doe+x@Example.COM', { type: 'email' }, 'jane.doe+x@example.com'],
    ['url keeps an https address', 'https://example.org/a?b=1', { type: 'url' }, 'https://example.org/a?b=1'],
    ['username', 'jane_doe-1', { type: 'username' }, 'jane_doe-1'],
    ['empty and not required', '', { type: 'email', minLength: 3 }, ''],
  ])('%s', (_name, value, options, sanitized) => {
    expect(validateInput(value, options)).toEqual({ isValid: true, sanitized });
  });

  it.each<[string, unknown, ValidationOptions, string]>([
    ['required and blank', '   ', { required: true }, 'This field is required'],
    ['required and not text', 42, { required: true }, 'This field is required'],
    ['email without a domain dot', 'jane@example', { type: 'email' }, 'Invalid email format'],
    ['email with surrounding spaces', ' jane@example.com', { type: 'email' }, 'Invalid email format'],
    ['email that is not text', 42, { type: 'email' }, 'Invalid email format'],
    ['url with another scheme', 'javascript:alert(1)', { type: 'url' }, 'Invalid URL format'],
    ['relative url', '/idea/1', { type: 'url' }, 'Invalid URL format'],
    ['username too short', 'ab', { type: 'username' }, 'Username must be 3-30 characters, alphanumeric with _ or -'],
    ['username with a space', ' jane', { type: 'username' }, 'Username must be 3-30 characters, alphanumeric with _ or -'],
    ['too short', 'ab', { minLength: 3 }, 'Minimum length is 3 characters'],
    ['too long after escaping', "'".repeat(998) + 'ab', { maxLength: 1000 }, 'Maximum length is 1000 characters'],
  ])('%s', (_name, value, options, error) => {
    expect(validateInput(value, options)).toEqual({ isValid: false, error });
  });
});
