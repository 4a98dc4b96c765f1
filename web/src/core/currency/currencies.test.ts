import { afterEach, describe, expect, it, vi } from 'vitest';
import { detectCurrency, formatCurrency, formatCurrencyRange, getCurrencyInfo } from './currencies';

// Intl may use narrow no-break spaces; compare on plain spaces.
const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, ' ');

describe('formatCurrency', () => {
  it.each<[string, number, string, Parameters<typeof formatCurrency>[2], string]>([
    ['dollars without decimals by default', 1234.56, 'USD', {}, '$1,235'],
    ['INR converts and never shows decimals', 1000, 'INR', { minimumFractionDigits: 2 }, '₹83,000'],
    ['EUR converts at 0.92', 1000, 'eur', {}, '€920'],
    ['the minimum option sets the digits', 10, 'GBP', { minimumFractionDigits: 2 }, '£7.90'],
    ['the maximum option applies when the minimum is 0', 10, 'USD', { maximumFractionDigits: 1 }, '$10.0'],
    ['an unknown code uses dollars', 5, 'XYZ', {}, '$5'],
  ])('%s', (_name, amount, code, options, expected) => {
    expect(plain(formatCurrency(amount, code, options))).toBe(expected);
  });

  it('joins a range with " - "', () => {
    expect(formatCurrencyRange(100, 200, 'USD')).toBe('$100 - $200');
  });

  it('falls back to the symbol when the platform cannot format the currency', () => {
    const original = Intl.NumberFormat;
    vi.spyOn(Intl, 'NumberFormat').mockImplementation(function (locale?: string | string[], options?: Intl.NumberFormatOptions) {
      if (options?.style === 'currency') throw new RangeError('unsupported');
      return new original(locale, options);
    } as typeof Intl.NumberFormat);
    expect(formatCurrency(1000, 'INR')).toBe('₹83,000');
  });
});

describe('getCurrencyInfo', () => {
  it('describes a code, defaulting to dollars', () => {
    expect(getCurrencyInfo('NGN')).toEqual({ code: 'NGN', symbol: '₦', name: 'Nigerian Naira', locale: 'en-NG' });
    expect(getCurrencyInfo().code).toBe('USD');
  });
});

describe('detectCurrency', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['en-IN', 'INR'],
    ['hi-IN', 'INR'],
    ['en-GB', 'GBP'],
    ['ta-IN', 'INR'],
    ['de-AT', 'EUR'],
    ['fr-FR', 'EUR'],
    ['en-EU', 'EUR'],
    ['fr', 'USD'],
    ['en-US', 'USD'],
    ['sv-SE', 'USD'],
  ])('%s gives %s', (language, expected) => {
    vi.stubGlobal('navigator', { language, languages: [language] });
    expect(detectCurrency()).toBe(expected);
  });

  it('uses the first listed language when there is no preferred one', () => {
    vi.stubGlobal('navigator', { language: '', languages: ['ja-JP'] });
    expect(detectCurrency()).toBe('JPY');
  });
});
