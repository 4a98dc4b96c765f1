import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AIReport } from '../../../core/types/aiReport';
import { BOTTOM_BAR_VARIABLE } from '../../frame/useBottomBar';
import { ReportPreview } from './ReportPreview';

vi.mock('../report/ReportDisplay', () => ({ ReportDisplay: () => <p>the report</p> }));

const report = { totalScore: 42, summary: 'Good' } as AIReport;
const preview = () => (
  <ReportPreview report={report} stage="MVP Development" editingDraft={false} busy={false} error="" onEdit={vi.fn()} onConfirm={vi.fn()} />
);

describe('ReportPreview', () => {
  afterEach(() => vi.restoreAllMocks());

  it('opens at the top, on the verdict, wherever the form was scrolled to', () => {
    const scrollTo = vi.spyOn(window, 'scrollTo').mockImplementation(() => undefined);
    render(preview());
    expect(scrollTo).toHaveBeenCalledWith(0, 0);
  });

  it('keeps the scroll-to-top button above its bar while shown, and lets it go back down after', () => {
    vi.spyOn(window, 'scrollTo').mockImplementation(() => undefined);
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(73);
    const { unmount } = render(preview());
    expect(document.documentElement.style.getPropertyValue(BOTTOM_BAR_VARIABLE)).toBe('73px');
    unmount();
    expect(document.documentElement.style.getPropertyValue(BOTTOM_BAR_VARIABLE)).toBe('');
  });
});
