import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getChatbotResponse } from '../../../core/services/geminiService';
import { useToast } from '../../../core/toast/ToastContext';
import type { Idea } from '../../../core/types/idea';
import { AIGuideChat } from './AIGuideChat';
import { storageKey } from './guideChatRules';

vi.mock('../../../core/toast/ToastContext', () => ({ useToast: vi.fn() }));
vi.mock('../../../core/services/geminiService', () => ({ getChatbotResponse: vi.fn() }));

const addToast = vi.fn();
const idea = { id: 'i1', title: 'Moon Base', overview: 'Rockets', progressPercentage: 40 } as Idea;

function show(canApproveTasks: boolean, onAddTask = vi.fn()) {
  render(<AIGuideChat idea={idea} tasks={[]} teamMembers={[]} onAddTask={onAddTask} canApproveTasks={canApproveTasks} />);
  return onAddTask;
}

async function ask(question: string) {
  fireEvent.change(screen.getByLabelText('Message Ruvi'), { target: { value: question } });
  fireEvent.keyDown(screen.getByLabelText('Message Ruvi'), { key: 'Enter' });
  await screen.findByText(question);
}

beforeEach(() => {
  localStorage.clear();
  vi.mocked(useToast).mockReturnValue({ addToast } as unknown as ReturnType<typeof useToast>);
  vi.mocked(getChatbotResponse).mockResolvedValue({
    text: '## Plan\n* **Ship** the demo\n<b>raw</b>',
    suggestedTasks: ['Draft the pitch', 'Book a room'],
  });
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('the AI guide', () => {
  it('sends the question with the idea and shows the answer by its line rules, never as markup', async () => {
    show(true);
    await ask('What next?');
    expect(await screen.findByRole('heading', { name: 'Plan' })).toBeTruthy();
    expect(screen.getByText('Ship').tagName).toBe('STRONG');
    expect(screen.getByText('<b>raw</b>')).toBeTruthy();
    expect(document.querySelector('[data-sender="ai"] b')).toBeNull();
    expect(vi.mocked(getChatbotResponse).mock.calls[0][0]).toMatchObject({ id: 'i1', title: 'Moon Base' });
    expect(vi.mocked(getChatbotResponse).mock.calls[0][3]).toBe('What next?');
  });

  it('approving adds each task once, and the handled flag survives a reload', async () => {
    const onAddTask = show(true);
    await ask('Tasks?');
    fireEvent.click(await screen.findByRole('button', { name: 'Approve & Add' }));
    expect(onAddTask.mock.calls).toEqual([['Draft the pitch'], ['Book a room']]);
    expect(addToast).toHaveBeenCalledWith("2 task(s) added to the 'To Do' column!", 'success');
    expect(screen.getByText('Suggestions handled.')).toBeTruthy();

    cleanup();
    const again = show(true);
    expect(screen.getByText('Suggestions handled.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Approve & Add' })).toBeNull();
    expect(again).not.toHaveBeenCalled();
  });

  it('rejecting marks the suggestions handled without adding anything', async () => {
    const onAddTask = show(true);
    await ask('Tasks?');
    fireEvent.click(await screen.findByRole('button', { name: 'Reject' }));
    expect(onAddTask).not.toHaveBeenCalled();
    expect(addToast).toHaveBeenCalledWith('AI suggestions dismissed.', 'info');
    expect(JSON.parse(localStorage.getItem(storageKey('i1')) ?? '[]').at(-1).areSuggestionsHandled).toBe(true);
  });

  it('a viewer without the approve right sees the suggestions but no buttons', async () => {
    show(false);
    await ask('Tasks?');
    expect(await screen.findByText('Draft the pitch')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Approve & Add' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Reject' })).toBeNull();
  });

  it('an unexpected failure answers with the apology', async () => {
    vi.mocked(getChatbotResponse).mockRejectedValue(new Error('boom'));
    show(true);
    await ask('Hello?');
    expect(await screen.findByText('Sorry, I encountered an error. Please try again.')).toBeTruthy();
  });

  it('starter questions fill the input without sending, and blank input is not sent', () => {
    show(true);
    fireEvent.click(screen.getByRole('button', { name: 'What are the biggest execution risks?' }));
    expect((screen.getByLabelText('Message Ruvi') as HTMLInputElement).value).toBe('What are the biggest execution risks?');
    fireEvent.change(screen.getByLabelText('Message Ruvi'), { target: { value: '   ' } });
    fireEvent.keyDown(screen.getByLabelText('Message Ruvi'), { key: 'Enter' });
    expect(getChatbotResponse).not.toHaveBeenCalled();
  });

  it('refuses a picture and attaches a text file, sending its text after the question', async () => {
    show(true);
    const picker = screen.getByTestId('guide-file');
    fireEvent.change(picker, { target: { files: [new File(['x'], 'photo.png', { type: 'image/png' })] } });
    expect(addToast).toHaveBeenCalledWith('Please upload a text file, Word document, PDF, or spreadsheet.', 'error');
    fireEvent.change(picker, { target: { files: [new File(['hello'], 'notes.txt', { type: 'text/plain' })] } });
    await screen.findByPlaceholderText('Message with notes.txt...');
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => expect(getChatbotResponse).toHaveBeenCalled());
    expect(vi.mocked(getChatbotResponse).mock.calls[0][3]).toBe('\n\n[Attached file: notes.txt]\nhello');
    expect(await screen.findByText('Download')).toBeTruthy();
  });
});
