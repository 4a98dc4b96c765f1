/** Repeats an asynchronous action on network-like failures, waiting longer after each. */
import { errorCode, errorMessage } from '../errorDetail';

export interface RetryOptions {
  maxRetries: number;
  initialDelay: number;
  maxDelay: number;
  backoffMultiplier: number;
  retryableErrors: string[];
}

export const DEFAULT_RETRY_OPTIONS: RetryOptions = {
  maxRetries: 3,
  initialDelay: 1000,
  maxDelay: 10000,
  backoffMultiplier: 2,
  retryableErrors: ['network-error', 'timeout', 'unavailable', 'deadline-exceeded'],
};

function isRetryable(error: unknown, words: readonly string[]): boolean {
  const texts = [errorMessage(error), errorCode(error)].filter((text): text is string => text !== undefined);
  return texts.some((text) => words.some((word) => text.toLowerCase().includes(word)));
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Runs `action` up to `maxRetries` + 1 times; a failure that is not retryable is raised at once. */
export async function retry<T>(action: () => Promise<T>, options: Partial<RetryOptions> = {}): Promise<T> {
  const settings = { ...DEFAULT_RETRY_OPTIONS, ...options };
  let lastError: unknown;
  for (let attempt = 0; attempt <= settings.maxRetries; attempt += 1) {
    try {
      return await action();
    } catch (error) {
      lastError = error;
      if (!isRetryable(error, settings.retryableErrors) || attempt === settings.maxRetries) throw error;
      await sleep(Math.min(settings.initialDelay * settings.backoffMultiplier ** attempt, settings.maxDelay));
    }
  }
  throw lastError;
}
