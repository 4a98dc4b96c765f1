import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MindMapNode } from '../../../core/types/idea';
import { MindMap } from './MindMap';

const tree: MindMapNode = { id: 'root', text: 'Clinic Desk', children: [{ id: 'a', text: 'Patients', children: [{ id: 'a1', text: 'Parents', children: [] }] }] };

afterEach(cleanup);

const scale = () => screen.getByTestId('mind-map-scale').textContent;

describe('MindMap', () => {
  it('zooms with Ctrl+wheel only', () => {
    render(<MindMap rootNode={tree} onChange={vi.fn()} isLocked={false} />);
    const canvas = screen.getByTestId('mind-map-canvas');
    fireEvent.wheel(canvas, { deltaY: -100 });
    expect(scale()).toBe('100%');
    fireEvent.wheel(canvas, { deltaY: -100, ctrlKey: true });
    expect(scale()).toBe('110%');
    fireEvent.wheel(canvas, { deltaY: 5000, metaKey: true });
    expect(scale()).toBe('20%');
  });

  it('keeps zooming by wheel and placing nodes in full screen, where the canvas is mounted anew', () => {
    render(<MindMap rootNode={tree} onChange={vi.fn()} isLocked={false} />);
    fireEvent.click(screen.getByRole('button', { name: 'Full screen' }));
    fireEvent.wheel(screen.getByTestId('mind-map-canvas'), { deltaY: -100, ctrlKey: true });
    expect(scale()).toBe('110%');
    expect(screen.getByRole('treeitem', { name: 'Parents' }).style.transform).toMatch(/^translate\(/);
  });

  it('commits an edit on the root with Enter and adds no sibling; Tab adds a child edited next', () => {
    const onChange = vi.fn();
    const { rerender } = render(<MindMap rootNode={tree} onChange={onChange} isLocked={false} />);
    fireEvent.doubleClick(screen.getByRole('treeitem', { name: 'Clinic Desk' }));
    const field = screen.getByRole('textbox', { name: 'Node text' });
    fireEvent.change(field, { target: { value: '  Calm Clinics ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onChange).toHaveBeenCalledTimes(1);
    const renamed = onChange.mock.calls[0][0] as MindMapNode;
    expect(renamed.text).toBe('Calm Clinics');
    expect(renamed.children.map((child) => child.text)).toEqual(['Patients']);

    rerender(<MindMap rootNode={renamed} onChange={onChange} isLocked={false} />);
    fireEvent.doubleClick(screen.getByRole('treeitem', { name: 'Patients' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Node text' }), { target: { value: '   ' } });
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Node text' }), { key: 'Tab' });
    const withChild = onChange.mock.calls[1][0] as MindMapNode;
    expect(withChild.children[0].text).toBe('Patients');
    expect(withChild.children[0].children.map((child) => child.text)).toEqual(['Parents', 'New Idea']);
    rerender(<MindMap rootNode={withChild} onChange={onChange} isLocked={false} />);
    expect((screen.getByRole('textbox', { name: 'Node text' }) as HTMLInputElement).value).toBe('New Idea');
  });

  it("offers a node's buttons while it is hovered or focused", () => {
    render(<MindMap rootNode={tree} onChange={vi.fn()} isLocked={false} />);
    const patients = screen.getByRole('treeitem', { name: 'Patients' });
    expect(screen.queryByRole('button', { name: 'Remove Patients' })).toBeNull();
    fireEvent.mouseEnter(patients);
    expect(screen.getByRole('button', { name: 'Add child to Patients' })).toBeTruthy();
    fireEvent.mouseLeave(patients);
    expect(screen.queryByRole('button', { name: 'Add child to Patients' })).toBeNull();
    // A node focused by a click keeps its buttons to hover.
    fireEvent.mouseDown(patients);
    fireEvent.focus(patients);
    expect(screen.queryByRole('button', { name: 'Remove Patients' })).toBeNull();
    fireEvent.blur(patients, { relatedTarget: document.body });
    // Focus from the keyboard moving from the node to its own button keeps the buttons; leaving the node hides them.
    fireEvent.focus(patients);
    const remove = screen.getByRole('button', { name: 'Remove Patients' });
    fireEvent.blur(patients, { relatedTarget: remove });
    expect(screen.getByRole('button', { name: 'Remove Patients' })).toBeTruthy();
    fireEvent.blur(remove, { relatedTarget: document.body });
    expect(screen.queryByRole('button', { name: 'Remove Patients' })).toBeNull();
    // The root has no remove button, and Enter on a focused node edits it.
    fireEvent.mouseEnter(screen.getByRole('treeitem', { name: 'Clinic Desk' }));
    expect(screen.queryByRole('button', { name: 'Remove Clinic Desk' })).toBeNull();
    fireEvent.keyDown(patients, { key: 'Enter' });
    expect((screen.getByRole('textbox', { name: 'Node text' }) as HTMLInputElement).value).toBe('Patients');
  });

  it('removes a branch at once and clears only after confirmation', () => {
    const onChange = vi.fn();
    render(<MindMap rootNode={tree} onChange={onChange} isLocked={false} />);
    fireEvent.mouseEnter(screen.getByRole('treeitem', { name: 'Patients' }));
    fireEvent.click(screen.getByRole('button', { name: 'Remove Patients' }));
    expect(onChange).toHaveBeenLastCalledWith({ ...tree, children: [] });
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onChange).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to clear the entire mind map?');
    expect(onChange).toHaveBeenLastCalledWith({ id: 'root', text: 'Central Idea', children: [] });
  });

  it('locked, keeps zoom and Center but offers no editing, node buttons, dragging or Clear', () => {
    render(<MindMap rootNode={{ ...tree, text: 'Central Idea' }} onChange={vi.fn()} isLocked />);
    expect(screen.queryByRole('textbox')).toBeNull();
    fireEvent.doubleClick(screen.getByRole('treeitem', { name: 'Patients' }));
    expect(screen.queryByRole('textbox')).toBeNull();
    fireEvent.keyDown(screen.getByRole('treeitem', { name: 'Patients' }), { key: 'Enter' });
    expect(screen.queryByRole('textbox')).toBeNull();
    fireEvent.mouseEnter(screen.getByRole('treeitem', { name: 'Patients' }));
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
    expect(screen.queryByRole('button', { name: /^Add child/ })).toBeNull();
    expect(screen.getByRole('treeitem', { name: 'Patients' }).getAttribute('draggable')).toBe('false');
    fireEvent.click(screen.getByRole('button', { name: 'Zoom In' }));
    expect(scale()).toBe('120%');
    // A second press while the first is still easing adds to where the first is heading.
    fireEvent.click(screen.getByRole('button', { name: 'Zoom In' }));
    expect(scale()).toBe('140%');
    expect(screen.getByRole('button', { name: 'Center' })).toBeTruthy();
  });
});
