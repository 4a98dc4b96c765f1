import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { KEY_QUESTIONS, KeyQuestions } from './KeyQuestions';

function open(isLocked: boolean, content: Record<string, string> = { q1: 'Cleaner air', q3: 'Speed' }) {
  const onChange = vi.fn();
  render(<KeyQuestions content={content} onChange={onChange} isLocked={isLocked} />);
  return onChange;
}

const header = (category: string) => screen.getByRole('button', { name: new RegExp(category) });

describe('KeyQuestions', () => {
  it('lists the four questions collapsed, each header toggling its answer box', () => {
    open(false);
    expect(KEY_QUESTIONS.map((entry) => entry.id)).toEqual(['q1', 'q2', 'q3', 'q4']);
    expect(screen.queryAllByRole('textbox')).toHaveLength(0);
    fireEvent.click(header('User & Problem'));
    expect(screen.getByPlaceholderText('Your answer here...')).toBeTruthy();
    fireEvent.click(header('User & Problem'));
    expect(screen.queryAllByRole('textbox')).toHaveLength(0);
  });

  it('hands the whole map, with only the typed answer replaced, to onChange', () => {
    const onChange = open(false);
    fireEvent.click(header('Vision & Impact'));
    const box = screen.getByRole<HTMLTextAreaElement>('textbox');
    expect(box.value).toBe('Cleaner air');
    fireEvent.change(box, { target: { value: 'Cleaner air everywhere' } });
    expect(onChange).toHaveBeenCalledWith({ q1: 'Cleaner air everywhere', q3: 'Speed' });

    fireEvent.click(header('Execution & Risks'));
    fireEvent.change(screen.getAllByRole('textbox')[1], { target: { value: 'Funding' } });
    expect(onChange).toHaveBeenLastCalledWith({ q1: 'Cleaner air', q3: 'Speed', q4: 'Funding' });
  });

  it('disables the answers when locked', () => {
    open(true);
    fireEvent.click(header('Value Proposition'));
    expect(screen.getByRole<HTMLTextAreaElement>('textbox').disabled).toBe(true);
  });
});
