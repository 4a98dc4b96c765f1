/** Amounts are stored in US dollars and converted with these fixed rates for display. */
export interface CurrencyInfo {
  code: string;
  symbol: string;
  name: string;
  locale: string;
}

interface CurrencyEntry extends CurrencyInfo {
  unitsPerDollar: number;
}

const CURRENCIES: Record<string, CurrencyEntry> = {
  USD: { code: 'USD', symbol: '$', name: 'US Dollar', locale: 'en-US', unitsPerDollar: 1 },
  INR: { code: 'INR', symbol: '₹', name: 'Indian Rupee', locale: 'en-IN', unitsPerDollar: 83 },
  NGN: { code: 'NGN', symbol: '₦', name: 'Nigerian Naira', locale: 'en-NG', unitsPerDollar: 1500 },
  EUR: { code: 'EUR', symbol: '€', name: 'Euro', locale: 'en-EU', unitsPerDollar: 0.92 },
  GBP: { code: 'GBP', symbol: '£', name: 'British Pound', locale: 'en-GB', unitsPerDollar: 0.79 },
  CAD: { code: 'CAD', symbol: 'C$', name: 'Canadian Dollar', locale: 'en-CA', unitsPerDollar: 1.35 },
  AUD: { code: 'AUD', symbol: 'A$', name: 'Australian Dollar', locale: 'en-AU', unitsPerDollar: 1.5 },
  JPY: { code: 'JPY', symbol: '¥', name: 'Japanese Yen', locale: 'ja-JP', unitsPerDollar: 150 },
  CNY: { code: 'CNY', symbol: '¥', name: 'Chinese Yuan', locale: 'zh-CN', unitsPerDollar: 7.2 },
  BRL: { code: 'BRL', symbol: 'R$', name: 'Brazilian Real', locale: 'pt-BR', unitsPerDollar: 5 },
  ZAR: { code: 'ZAR', symbol: 'R', name: 'South African Rand', locale: 'en-ZA', unitsPerDollar: 18.5 },
  MXN: { code: 'MXN', symbol: '$', name: 'Mexican Peso', locale: 'es-MX', unitsPerDollar: 17 },
  AED: { code: 'AED', symbol: 'د.إ', name: 'UAE Dirham', locale: 'ar-AE', unitsPerDollar: 3.67 },
  SAR: { code: 'SAR', symbol: '﷼', name: 'Saudi Riyal', locale: 'ar-SA', unitsPerDollar: 3.75 },
};

const BY_TAG: Record<string, string> = {
  'en-IN': 'INR',
  'hi-IN': 'INR',
  'en-NG': 'NGN',
  'en-GB': 'GBP',
  'en-CA': 'CAD',
  'en-AU': 'AUD',
  'ja-JP': 'JPY',
  'zh-CN': 'CNY',
  'pt-BR': 'BRL',
  'en-ZA': 'ZAR',
  'es-MX': 'MXN',
  'ar-AE': 'AED',
  'ar-SA': 'SAR',
};

const BY_REGION: Record<string, string> = {
  IN: 'INR',
  NG: 'NGN',
  GB: 'GBP',
  CA: 'CAD',
  AU: 'AUD',
  JP: 'JPY',
  CN: 'CNY',
  BR: 'BRL',
  ZA: 'ZAR',
  MX: 'MXN',
  AE: 'AED',
  SA: 'SAR',
  EU: 'EUR',
};

const EURO_REGIONS = new Set(['DE', 'FR', 'IT', 'ES', 'NL', 'BE', 'AT', 'PT', 'FI', 'IE', 'GR']);

/** Whole units only: these currencies are never shown with fractions. */
const NO_FRACTION_CODES = new Set(['JPY', 'INR', 'NGN', 'KRW']);

export interface CurrencyFormatOptions {
  minimumFractionDigits?: number;
  maximumFractionDigits?: number;
}

/** The currency of the platform's preferred language; "USD" without a window or a known region. */
export function detectCurrency(): string {
  if (typeof window === 'undefined') return 'USD';
  const tag = navigator.language || navigator.languages?.[0] || 'en-US';
  const exact = BY_TAG[tag];
  if (exact !== undefined) return exact;
  const hyphen = tag.indexOf('-');
  const region = hyphen >= 0 ? tag.slice(hyphen + 1) : '';
  const byRegion = BY_REGION[region];
  if (byRegion !== undefined) return byRegion;
  if (EURO_REGIONS.has(region)) return 'EUR';
  return 'USD';
}

function entryFor(code: string): CurrencyEntry {
  return CURRENCIES[code.toUpperCase()] ?? CURRENCIES.USD;
}

export function getCurrencyInfo(code: string = 'USD'): CurrencyInfo {
  const { code: found, symbol, name, locale } = entryFor(code);
  return { code: found, symbol, name, locale };
}

/** Formats a dollar amount in `code`, converted at the fixed rate. */
export function formatCurrency(amountUsd: number, code: string = 'USD', options: CurrencyFormatOptions = {}): string {
  const entry = entryFor(code);
  const converted = amountUsd * entry.unitsPerDollar;
  const digits = NO_FRACTION_CODES.has(entry.code)
    ? 0
    : options.minimumFractionDigits || options.maximumFractionDigits || 0;
  try {
    return new Intl.NumberFormat(entry.locale, {
      style: 'currency',
      currency: entry.code,
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
    }).format(converted);
  } catch {
    const number = new Intl.NumberFormat(entry.locale, {
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
    }).format(converted);
    return `${entry.symbol}${number}`;
  }
}

export function formatCurrencyRange(
  lowUsd: number,
  highUsd: number,
  code: string = 'USD',
  options: CurrencyFormatOptions = {},
): string {
  return `${formatCurrency(lowUsd, code, options)} - ${formatCurrency(highUsd, code, options)}`;
}
