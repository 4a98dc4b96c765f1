import { createContext, useMemo, type ReactNode } from 'react';
import { useRequiredContext } from '../utils/requireContext';
import {
  detectCurrency,
  formatCurrency,
  formatCurrencyRange,
  getCurrencyInfo,
  type CurrencyFormatOptions,
  type CurrencyInfo,
} from './currencies';

export interface CurrencyContextValue {
  currency: string;
  currencyInfo: CurrencyInfo;
  formatCurrency: (amountUsd: number, options?: CurrencyFormatOptions) => string;
  formatCurrencyRange: (lowUsd: number, highUsd: number, options?: CurrencyFormatOptions) => string;
}

const CurrencyContext = createContext<CurrencyContextValue | undefined>(undefined);

/** Detects the display currency once and formats dollar amounts in it. */
export function CurrencyProvider({ children }: { children: ReactNode }) {
  const value = useMemo<CurrencyContextValue>(() => {
    const currency = detectCurrency();
    return {
      currency,
      currencyInfo: getCurrencyInfo(currency),
      formatCurrency: (amount, options) => formatCurrency(amount, currency, options),
      formatCurrencyRange: (low, high, options) => formatCurrencyRange(low, high, currency, options),
    };
  }, []);
  return <CurrencyContext.Provider value={value}>{children}</CurrencyContext.Provider>;
}

export function useCurrency(): CurrencyContextValue {
  return useRequiredContext(CurrencyContext, 'useCurrency must be used within a CurrencyProvider');
}
